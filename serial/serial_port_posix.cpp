#include "serial_port_posix.h"

#include "stop_signals.h"
#include "stop_signals_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

namespace kestrix {

namespace {

// The line speed the device talks at.
constexpr speed_t kBaudRate = B9600;
// Events of poll() that say the line is gone.
constexpr short kLineGoneEvents = POLLERR | POLLHUP | POLLNVAL;

PortErrorKind portErrorKind(int code) {
    switch (code) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return PortErrorKind::NotFound;
    case EBUSY:
        return PortErrorKind::Busy;
    case EACCES:
    case EPERM:
        return PortErrorKind::NoPermission;
    default:
        return PortErrorKind::Other;
    }
}

// The system's text for the error, taken in a thread-safe way.
PortError portError(int code, const std::filesystem::path& path) {
    return {portErrorKind(code), code, std::error_code(code, std::generic_category()).message(),
            path.string()};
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
int pollTimeout(SerialPort::Clock::duration remaining) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(remaining);
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

} // namespace

SerialPort::SerialPort() : SerialPort(Clock::now) {}

SerialPort::SerialPort(Now now) : now_(std::move(now)) {}

SerialPort::~SerialPort() {
    close();
}

std::unique_ptr<SerialLine> makeSerialPort() {
    return std::make_unique<SerialPort>();
}

std::filesystem::path systemPortPath(int number) {
    return "/dev/ttyS" + std::to_string(static_cast<long long>(number) - 1);
}

std::optional<PortError> SerialPort::open(const std::filesystem::path& path) {
    close();
    // O_NONBLOCK: without it, opening a line that has no CLOCAL yet would wait
    // for the carrier. Reads and writes wait in poll() instead.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return portError(errno, path);
    int failure = lockExclusively(fd);
    if (failure == 0 && !configureLine(fd))
        failure = errno;
    if (failure != 0) {
        ::close(fd);
        return portError(failure, path);
    }
    raiseModemLines(fd);
    fd_ = fd;
    lost_ = false;
    bufferBegin_ = bufferEnd_ = 0;
    return std::nullopt;
}

SerialPort::Fill SerialPort::fillBuffer() {
    if (bufferBegin_ == bufferEnd_)
        bufferBegin_ = bufferEnd_ = 0;
    if (bufferEnd_ == buffer_.size())
        return Fill::Nothing; // full: the reads take from it first
    for (;;) {
        const ssize_t count = ::read(fd_, buffer_.data() + bufferEnd_, buffer_.size() - bufferEnd_);
        if (count > 0) {
            bufferEnd_ += static_cast<std::size_t>(count);
            return Fill::Arrived;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // With VMIN = VTIME = 0 an empty queue reads as 0 bytes; only poll()
        // tells a hang-up.
        if (count == 0 || errno == EAGAIN)
            return Fill::Nothing;
        return Fill::Lost; // EIO and the like: the far end hung up or the adapter went
    }
}

std::size_t SerialPort::takeBuffered(std::span<std::uint8_t> out) {
    const std::size_t count = std::min(out.size(), bufferEnd_ - bufferBegin_);
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(bufferBegin_), count, out.begin());
    bufferBegin_ += count;
    return count;
}

SerialPort::Wait SerialPort::waitFor(short events, int timeout) const {
    std::array<pollfd, 2> entries{pollfd{fd_, events, 0}, pollfd{stopDescriptor(), POLLIN, 0}};
    const int ready = poll(entries.data(), entries.size(), timeout);
    if (stopRequested())
        return Wait::Stopped;
    if (ready < 0)
        return errno == EINTR ? Wait::Interrupted : Wait::Gone;
    if ((entries[0].revents & kLineGoneEvents) != 0)
        return Wait::Gone;
    return ready > 0 ? Wait::Ready : Wait::TimedOut;
}

bool SerialPort::stopRequested() {
    return stopSignal() != 0;
}

bool SerialPort::waitForInput(Clock::time_point deadline) {
    const Wait wait = waitFor(POLLIN, pollTimeout(deadline - now_()));
    return wait != Wait::Gone && wait != Wait::Stopped;
}

LineRead SerialPort::read(std::span<std::uint8_t> out) {
    return readBuffered(*this, out, kReadIntervalTimeout, kReadTotalTimeout);
}

LineRead SerialPort::readWithin(std::span<std::uint8_t> out, std::chrono::milliseconds wait) {
    return readBuffered(*this, out, wait, wait);
}

void SerialPort::write(std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (isOpen() && !lost_ && !stopRequested() && sent < bytes.size()) {
        const ssize_t count = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN) {
            // A line that takes nothing for as long as a read may wait is stuck.
            const Wait wait = waitFor(POLLOUT, static_cast<int>(kReadTotalTimeout.count()));
            if (wait == Wait::Ready || wait == Wait::Interrupted)
                continue;
        }
        lost_ = true;
    }
}

bool SerialPort::drain() {
    if (!isOpen() || lost_)
        return false;
    while (tcdrain(fd_) != 0) {
        if (errno != EINTR) {
            lost_ = true;
            return false;
        }
    }
    return true;
}

void SerialPort::purge() {
    if (!isOpen())
        return;
    // The input only: our output queue holds nothing when a transfer purges,
    // and flushing it on a pseudo-terminal drops what the program before us
    // wrote last and the far end has not read yet (a send's settings record,
    // when a load follows at once).
    (void)tcflush(fd_, TCIFLUSH);
    bufferBegin_ = bufferEnd_ = 0;
}

void SerialPort::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void SerialPort::close() {
    if (!isOpen())
        return;
    // Give up the exclusive mode: a pseudo-terminal keeps it after the close
    // while its other side stays open, and would refuse the next open.
    (void)ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    bufferBegin_ = bufferEnd_ = 0;
}

} // namespace kestrix
