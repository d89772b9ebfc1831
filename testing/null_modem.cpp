#include "null_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace kestrix::testing {

namespace {

constexpr std::size_t kPathCapacity = 128;
constexpr std::size_t kChunk = 4096;
// How long an end rests while no program holds it: its master reports the
// hang-up for as long as that lasts.
constexpr int kHungUpRestMs = 10;
// How long a full end may take to make room before the bytes for it are lost.
constexpr int kFullEndWaitMs = 2000;

bool makeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// A raw pseudo-terminal: its master (non-blocking) and its slave path, whose
// side is set raw once and closed again; -1 when the system refuses.
int openRawMaster(std::string& path) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0)
        return -1;
    char name[kPathCapacity] = {};
    bool ready = grantpt(master) == 0 && unlockpt(master) == 0 &&
                 ptsname_r(master, name, sizeof name) == 0 && makeRaw(master);
    if (ready) {
        const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        ready = slave >= 0 && makeRaw(slave);
        if (slave >= 0)
            ::close(slave);
    }
    if (!ready) {
        ::close(master);
        return -1;
    }
    path = name;
    return master;
}

void writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
            continue;
        }
        pollfd entry{fd, POLLOUT, 0};
        if (poll(&entry, 1, kFullEndWaitMs) <= 0)
            return;
    }
}

} // namespace

NullModem::NullModem() {
    for (int index = 0; index < kEnds; ++index) {
        masters_[index] = openRawMaster(paths_[index]);
        if (masters_[index] < 0)
            return;
    }
    if (pipe2(stopPipe_.data(), O_CLOEXEC) != 0)
        return;
    copier_ = std::thread([this] { copy(); });
}

NullModem::~NullModem() {
    if (copier_.joinable()) {
        (void)::write(stopPipe_[1], "", 1);
        copier_.join();
    }
    for (const int fd : {masters_[0], masters_[1], stopPipe_[0], stopPipe_[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

// Until the stop pipe is written: each end's bytes go to the other end. An
// end that reports a hang-up sits out one round of kHungUpRestMs.
void NullModem::copy() const {
    std::array<bool, kEnds> resting{false, false};
    for (;;) {
        std::array<pollfd, kEnds + 1> entries{};
        entries[kEnds] = {stopPipe_[0], POLLIN, 0};
        for (int index = 0; index < kEnds; ++index)
            entries[index] = {resting[index] ? -1 : masters_[index], POLLIN, 0};
        const bool anyResting = resting[0] || resting[1];
        if (poll(entries.data(), entries.size(), anyResting ? kHungUpRestMs : -1) < 0)
            continue;
        if (entries[kEnds].revents != 0)
            return;
        resting = {false, false};
        for (int index = 0; index < kEnds; ++index) {
            if ((entries[index].revents & POLLIN) == 0) {
                resting[index] = entries[index].revents != 0;
                continue;
            }
            char chunk[kChunk];
            const ssize_t count = ::read(masters_[index], chunk, sizeof chunk);
            if (count > 0)
                writeAll(masters_[1 - index], chunk, static_cast<std::size_t>(count));
            else
                resting[index] = count == 0 || errno == EIO;
        }
    }
}

} // namespace kestrix::testing
