/*
 * Looks up what a path names now, without opening it.
 */
#include "serial_path_check.h"

#include "network_address.h"

#include <system_error>

namespace kestrix::cli {

std::optional<std::string> serialPathProblem(const std::filesystem::path& path) {
    if (isNetworkAddress(path.string()))
        return std::nullopt; // a server's port, which only a connection can try
    std::error_code error;
    // status follows symbolic links, so a link to a device passes and a dangling one is missing;
    // with error given, it does not throw.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return "missing";
    if (!std::filesystem::is_character_file(status))
        return "no character device";
    return std::nullopt;
}

} // namespace kestrix::cli
