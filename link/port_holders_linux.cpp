/*
 * Finds the processes that have a given device open by walking /proc. Folders with numeric names
 * are taken as processes, and what their fd entries lead to is compared with the device through
 * stat. Matches are returned with their program names, sorted by process ID.
 */
#include "port_holders.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

const fs::path kProcessFolder = "/proc";

// The number must span the whole name: "1234" gives 1234, while "self" and "12ab" give nothing.
std::optional<long> processId(const fs::path& folder) {
    const std::string name = folder.filename().string();
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return pid;
}

// Two opens lead to one device: the same character device number, or for
// anything else the same file.
bool sameDevice(const struct stat& a, const struct stat& b) {
    if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode))
        return a.st_rdev == b.st_rdev;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// stat() through an fd entry follows it to the open file itself.
bool holds(const fs::path& process, const struct stat& device) {
    // With an error code the iterator does not throw when the process exits during the walk or its
    // fd folder may not be read. The walk just ends, and the process counts as not holding the
    // device.
    std::error_code error;
    for (fs::directory_iterator entry(process / "fd", error), end; !error && entry != end;
         entry.increment(error)) {
        struct stat opened {};
        if (stat(entry->path().c_str(), &opened) == 0 && sameDevice(opened, device))
            return true;
    }
    return false;
}

// If comm cannot be read, for instance because the process has just ended, the name is empty and
// the holder is still listed.
std::string programName(const fs::path& process) {
    std::ifstream in(process / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

} // namespace

std::vector<PortHolder> portHolders(const fs::path& device) {
    struct stat target {};
    // An empty list therefore means either that no holder was found or that the device itself
    // could not be examined.
    if (stat(device.c_str(), &target) != 0)
        return {};
    std::vector<PortHolder> holders;
    std::error_code error;
    for (fs::directory_iterator entry(kProcessFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::optional<long> pid = processId(entry->path());
        if (pid && holds(entry->path(), target))
            holders.push_back({*pid, programName(entry->path())});
    }
    std::sort(holders.begin(), holders.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

} // namespace kestrix
