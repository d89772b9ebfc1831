/*
 * Finds no problem with any path, without looking at it.
 */
#include "serial_path_check.h"

namespace kestrix::cli {

std::optional<std::string> serialPathProblem(const std::filesystem::path&) {
    return std::nullopt;
}

} // namespace kestrix::cli
