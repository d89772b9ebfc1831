#include "port_path.h"

#include "serial_line.h"
#include "user_folders.h"

#include <string>

namespace kestrix {

std::filesystem::path portsFolder() {
    return userFolder(UserFolder::Ports);
}

std::filesystem::path portPath(int number) {
    const std::filesystem::path mapped = portsFolder() / ("com" + std::to_string(number));
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(mapped, ignored)))
        return mapped;
    return systemPortPath(number);
}

} // namespace kestrix
