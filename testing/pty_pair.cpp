/*
 * Opens a pseudo-terminal master in raw mode and moves bytes over it. The constructor sets master_
 * and path_ only after the terminal is granted, unlocked and named, so an early return leaves -1
 * and an empty path. send() and receive() then loop over partial transfers on that descriptor.
 */
#include "pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>

namespace kestrix::testing {

namespace {

constexpr int kReceiveQuietMs = 1000;
constexpr std::size_t kPathCapacity = 128;

} // namespace

PtyPair::PtyPair() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::array<char, kPathCapacity> path{};
    if (master < 0)
        return;
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, path.data(), path.size()) != 0) {
        ::close(master);
        return;
    }
    termios raw{};
    tcgetattr(master, &raw);
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
    master_ = master;
    path_ = path.data();
}

void PtyPair::hangUp() {
    if (master_ >= 0)
        ::close(master_);
    // With -1 here, the destructor cannot close the same number again after it may have gone to
    // another file.
    master_ = -1;
}

PtyPair::~PtyPair() {
    if (master_ >= 0)
        ::close(master_);
}

void PtyPair::send(const std::vector<std::uint8_t>& bytes) const {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::write(master_, bytes.data() + sent, bytes.size() - sent);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

std::vector<std::uint8_t> PtyPair::receive(std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    std::size_t received = 0;
    while (received < count) {
        pollfd entry{master_, POLLIN, 0};
        // The wait starts anew for each chunk: it limits a silence, not the whole call.
        if (poll(&entry, 1, kReceiveQuietMs) <= 0)
            break;
        const ssize_t got = ::read(master_, bytes.data() + received, count - received);
        if (got <= 0)
            break;
        received += static_cast<std::size_t>(got);
    }
    // With count 8 and 5 bytes received, this drops the 3 unfilled zeros.
    bytes.resize(received);
    return bytes;
}

} // namespace kestrix::testing
