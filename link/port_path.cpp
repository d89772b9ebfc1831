#include "port_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kestrix {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

std::filesystem::path configFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && std::filesystem::path(configHome).is_absolute())
        return configHome;
    return homeFolder() / ".config";
}

} // namespace

std::filesystem::path portsFolder() {
    return configFolder() / "kestrix" / "ports";
}

std::filesystem::path portPath(int number) {
    const std::filesystem::path mapped = portsFolder() / ("com" + std::to_string(number));
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(mapped, ignored)))
        return mapped;
    return "/dev/ttyS" + std::to_string(static_cast<long long>(number) - 1);
}

} // namespace kestrix
