/*
 * Works out the base folders for the user's files; the environment is read anew at each call and
 * nothing is cached, so a changed variable shows at the next call.
 */
#include "user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kestrix {
namespace {

std::filesystem::path homeFolder() {
    // An empty HOME counts as unset: taken as it is, it would turn ".config" into a path relative
    // to the working directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    // With neither source, configHome() gives /.config.
    return "/";
}

// An unset, empty or relative variable counts as not set.
std::filesystem::path xdgFolder(const char* variable, const std::filesystem::path& underHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && std::filesystem::path(value).is_absolute())
        return value;
    return homeFolder() / underHome;
}

} // namespace

std::filesystem::path configHome() {
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path dataHome() {
    return xdgFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path stateHome() {
    return xdgFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state");
}

} // namespace kestrix
