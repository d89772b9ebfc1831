/*
 * Judges a path by the type of file found there, and lets network addresses pass without a look at
 * the file system.
 */
#include "serial_path_check.h"

#include "network_address.h"

#include <system_error>

namespace kestrix {

std::optional<SerialPathProblem> serialPathProblem(const std::filesystem::path& path) {
    if (isNetworkAddress(path.string()))
        return std::nullopt; // a server's port, which only a connection can try
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Links were followed, so a dangling one counts as missing.
    if (!std::filesystem::exists(status))
        return SerialPathProblem::Missing;
    if (!std::filesystem::is_character_file(status))
        return SerialPathProblem::NoCharacterDevice;
    return std::nullopt;
}

} // namespace kestrix
