#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kestrix::testing {

// Whether the terminal device is in exclusive mode (TIOCEXCL): 1 or 0, or -1
// when it cannot be told. Root opens it regardless and asks (TIOCGEXCL);
// anyone else is refused with EBUSY while the mode is on.
inline int exclusiveMode(const std::string& device) {
    const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return errno == EBUSY ? 1 : -1;
    int exclusive = -1;
    if (::ioctl(descriptor, TIOCGEXCL, &exclusive) != 0)
        exclusive = -1;
    ::close(descriptor);
    return exclusive;
}

} // namespace kestrix::testing
