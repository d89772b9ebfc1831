/*
 * Reports no problem for any path, without looking at it.
 */
#include "serial_path_check.h"

namespace kestrix {

std::optional<SerialPathProblem> serialPathProblem(const std::filesystem::path&) {
    return std::nullopt;
}

} // namespace kestrix
