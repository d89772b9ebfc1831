#include "output_check.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace kestrix::cli {

// The rights of this user on the folder, a read-only file system included:
// making a file needs both write and search rights.
std::optional<std::string> folderWriteProblem(const std::filesystem::path& folder) {
    if (access(folder.c_str(), W_OK | X_OK) == 0)
        return std::nullopt;
    return std::generic_category().message(errno);
}

} // namespace kestrix::cli
