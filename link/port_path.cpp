/*
 * Turns a port number into a device path: an entry in the user's ports folder wins, otherwise the
 * number selects a ttyS device.
 */
#include "port_path.h"

#include "user_folders.h"

#include <string>

namespace kestrix {

std::filesystem::path portsFolder() {
    return configHome() / "kestrix" / "ports";
}

std::filesystem::path portPath(int number) {
    const std::filesystem::path mapped = portsFolder() / ("com" + std::to_string(number));
    std::error_code ignored;
    // symlink_status looks at the link itself, so a mapping whose target is absent, such as an
    // unplugged adapter, is still returned.
    if (std::filesystem::exists(std::filesystem::symlink_status(mapped, ignored)))
        return mapped;
    // ttyS numbers start at 0, so port 1 becomes /dev/ttyS0. Widening first keeps the subtraction
    // from overflowing.
    return "/dev/ttyS" + std::to_string(static_cast<long long>(number) - 1);
}

} // namespace kestrix
