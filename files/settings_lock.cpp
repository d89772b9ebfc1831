#include "settings_lock.h"

namespace kestrix {

std::filesystem::path lockFileOf(const std::filesystem::path& settingsFile) {
    std::filesystem::path name(".");
    name += settingsFile.filename();
    name += ".lock";
    return settingsFile.parent_path() / name;
}

} // namespace kestrix
