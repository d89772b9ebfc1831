#include "port_holders.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

const fs::path kProcessFolder = "/proc";
// The pseudo-terminals' devices: the slaves (/dev/pts/N) take majors 136 to
// 143, 256 minors each; every master is an open of /dev/ptmx (5, 2).
constexpr unsigned kFirstPtySlaveMajor = 136;
constexpr unsigned kLastPtySlaveMajor = 143;
constexpr unsigned kPtySlavesPerMajor = 256;
const dev_t kPtyMultiplexer = makedev(5, 2);
// The line of /proc/PID/fdinfo/FD that names a master's slave.
constexpr std::string_view kTtyIndexField = "tty-index:";

// What a process may hold of the device: the device itself, and for a
// pseudo-terminal the master whose slave the device is.
struct DeviceEnds {
    struct stat device {};
    std::optional<long> ptyIndex; // N of /dev/pts/N
};

std::optional<long> ptyIndexOf(const struct stat& device) {
    const unsigned deviceMajor = major(device.st_rdev);
    if (!S_ISCHR(device.st_mode) || deviceMajor < kFirstPtySlaveMajor ||
        deviceMajor > kLastPtySlaveMajor)
        return std::nullopt;
    return static_cast<long>((deviceMajor - kFirstPtySlaveMajor) * kPtySlavesPerMajor +
                             minor(device.st_rdev));
}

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

// The slave index that /proc/PID/fdinfo/FD gives a master, if any.
std::optional<long> masterTtyIndex(const fs::path& process, const fs::path& descriptor) {
    std::ifstream in(process / "fdinfo" / descriptor.filename());
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(kTtyIndexField))
            continue;
        const std::string_view digits = std::string_view(line).substr(kTtyIndexField.size());
        const std::size_t start = digits.find_first_not_of(" \t");
        long index = -1;
        if (start != std::string_view::npos)
            std::from_chars(digits.data() + start, digits.data() + digits.size(), index);
        return index;
    }
    return std::nullopt;
}

enum class Hold { Nothing, Device, FarEnd };

// stat() through an fd entry follows it to the open file itself.
Hold heldBy(const fs::path& process, const DeviceEnds& ends) {
    Hold hold = Hold::Nothing;
    std::error_code error;
    for (fs::directory_iterator entry(process / "fd", error), end; !error && entry != end;
         entry.increment(error)) {
        struct stat opened {};
        if (stat(entry->path().c_str(), &opened) != 0)
            continue;
        if (sameDevice(opened, ends.device))
            return Hold::Device;
        if (ends.ptyIndex && S_ISCHR(opened.st_mode) && opened.st_rdev == kPtyMultiplexer &&
            masterTtyIndex(process, entry->path()) == ends.ptyIndex)
            hold = Hold::FarEnd;
    }
    return hold;
}

std::string programName(const fs::path& process) {
    std::ifstream in(process / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

} // namespace

std::vector<PortHolder> portHolders(const fs::path& device) {
    DeviceEnds ends;
    if (stat(device.c_str(), &ends.device) != 0)
        return {};
    ends.ptyIndex = ptyIndexOf(ends.device);
    std::vector<PortHolder> holders;
    std::error_code error;
    for (fs::directory_iterator entry(kProcessFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::optional<long> pid = processId(entry->path());
        const Hold hold = pid ? heldBy(entry->path(), ends) : Hold::Nothing;
        if (hold != Hold::Nothing)
            holders.push_back({*pid, programName(entry->path()), hold == Hold::FarEnd});
    }
    std::sort(holders.begin(), holders.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

} // namespace kestrix
