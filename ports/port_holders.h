#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrix {

// A process that has a device open.
struct PortHolder {
    long pid = 0;
    std::string name; // the program's name, as the system shows it
    // It holds the other end of the pseudo-terminal that the device is (as a
    // simulator does), not the device itself: no bar to opening it.
    bool farEnd = false;

    bool operator==(const PortHolder&) const = default;
};

// The processes that hold the device at path open, as far as this user may
// see them: on Linux, every /proc/PID/fd entry that leads to the same device,
// and for a pseudo-terminal also those that lead to its other end (farEnd),
// in the order of the process IDs. Windows shows no other process's handles
// to a program without special rights, so there the list is empty.
std::vector<PortHolder> portHolders(const std::filesystem::path& device);

} // namespace kestrix
