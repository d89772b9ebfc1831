#include "user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kestrix {
namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

// A folder by the XDG base directory rules: the variable's value when it is
// an absolute path (an unset, empty or relative one counts as not set),
// otherwise the usual folder under the home folder.
std::filesystem::path xdgFolder(const char* variable, const std::filesystem::path& underHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && std::filesystem::path(value).is_absolute())
        return value;
    return homeFolder() / underHome;
}

} // namespace

std::filesystem::path userFolder(UserFolder folder) {
    switch (folder) {
    case UserFolder::Ports:
        return xdgFolder("XDG_CONFIG_HOME", ".config") / "kestrix" / "ports";
    case UserFolder::Backups:
        return xdgFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share") / "kestrix" /
               "backups";
    case UserFolder::Traces:
        return xdgFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state") / "kestrix" /
               "traces";
    case UserFolder::History:
        return xdgFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state") / "kestrix";
    case UserFolder::Window:
        return xdgFolder("XDG_CONFIG_HOME", ".config") / "kestrix" / "window";
    }
    return {};
}

} // namespace kestrix
