#include "serial_port.h"

#include "wire_trace.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace kestrix {

namespace {

using Clock = std::chrono::steady_clock;

// The line speed the device talks at.
constexpr speed_t kBaudRate = B9600;
// Wait without limit in poll(): a write has no time-out of its own.
constexpr int kPollForever = -1;

// The system's text for the error, taken in a thread-safe way.
PortError portError(int code) {
    return {code, std::error_code(code, std::generic_category()).message()};
}

// Raw 8N1 at kBaudRate. A Linux tty keeps whatever the last program left, so
// every setting that matters is set here: no hardware or software flow
// control, modem status lines ignored (CLOCAL), nothing translated or echoed.
// Reads never block in the driver (VMIN = VTIME = 0): the time-outs live in
// SerialPort::read.
bool configureLine(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, kBaudRate);
    cfsetospeed(&settings, kBaudRate);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// DTR and RTS on, for devices that wait for them. A pseudo-terminal has no
// modem lines and refuses the request, which is of no consequence.
void raiseModemLines(int fd) {
    const int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIS, &lines);
}

// Takes the port for this open alone. flock on the opened descriptor holds
// against every other open of the same device, whatever name it came through
// and even for root; TIOCEXCL also refuses later opens by other users.
// Returns 0 or the error to report; a lock held elsewhere reads as EBUSY, the
// error a busy device gives.
int lockExclusively(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EBUSY : errno;
    (void)ioctl(fd, TIOCEXCL);
    return 0;
}

// Milliseconds for poll(), rounded up so that a wait never ends early.
int pollTimeout(Clock::duration remaining) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(remaining);
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

// Waits for events on fd; returns the events seen, 0 on time-out, -1 on error.
int waitFor(int fd, short events, int timeoutMs) {
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    return ready == 0 ? 0 : entry.revents;
}

} // namespace

SerialPort::~SerialPort() {
    close();
}

std::optional<PortError> SerialPort::open(const std::filesystem::path& path) {
    close();
    // O_NONBLOCK: without it, opening a line that has no CLOCAL yet would wait
    // for the carrier. Reads and writes wait in poll() instead.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return portError(errno);
    int failure = lockExclusively(fd);
    if (failure == 0 && !configureLine(fd))
        failure = errno;
    if (failure != 0) {
        ::close(fd);
        return portError(failure);
    }
    raiseModemLines(fd);
    fd_ = fd;
    return std::nullopt;
}

std::size_t SerialPort::read(std::span<std::uint8_t> buffer) {
    const Clock::time_point totalDeadline = Clock::now() + kReadTotalTimeout;
    Clock::time_point deadline = totalDeadline;
    std::size_t received = 0;
    while (isOpen() && received < buffer.size()) {
        const Clock::duration remaining = deadline - Clock::now();
        if (remaining <= Clock::duration::zero())
            break;
        const int events = waitFor(fd_, POLLIN, pollTimeout(remaining));
        if (events < 0)
            break;
        if (events == 0)
            continue;
        const ssize_t count = ::read(fd_, buffer.data() + received, buffer.size() - received);
        if (count > 0) {
            received += static_cast<std::size_t>(count);
            deadline = std::min(totalDeadline, Clock::now() + kReadIntervalTimeout);
        } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
            break; // hung up or failed: nothing more will arrive
        }
    }
    traceWire("in ", buffer.first(received));
    if (recorder_)
        recorder_->received(buffer.first(received), buffer.size(),
                            totalDeadline - kReadTotalTimeout);
    return received;
}

void SerialPort::write(std::span<const std::uint8_t> bytes) {
    traceWire("out", bytes);
    if (recorder_)
        recorder_->sent(bytes);
    std::size_t sent = 0;
    while (isOpen() && sent < bytes.size()) {
        const ssize_t count = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EAGAIN) {
            const int events = waitFor(fd_, POLLOUT, kPollForever);
            if (events < 0 || (events & (POLLERR | POLLHUP | POLLNVAL)) != 0)
                break;
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
}

void SerialPort::purge() {
    if (!isOpen())
        return;
    (void)tcflush(fd_, TCIOFLUSH);
    if (recorder_)
        recorder_->purged();
}

void SerialPort::close() {
    if (!isOpen())
        return;
    // Give up the exclusive mode: a pseudo-terminal keeps it after the close
    // while its other side stays open, and would refuse the next open.
    (void)ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

} // namespace kestrix
