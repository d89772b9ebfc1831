// The device's line on POSIX systems: the master side of a new
// pseudo-terminal, or an existing terminal device (--port), with the stop
// signals that end its wait.

#include "line.h"
#include "pacing.h"
#include "pseudo_terminal_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

namespace kestrix::sim {

namespace {

// How long to rest while no program holds the slave side, before looking again.
constexpr std::chrono::milliseconds kHungUpRest{10};
// A tool that reads nothing for this long has gone; the rest of a reply is dropped.
constexpr int kStuckWriteTimeoutMs = 5000;
// Bytes taken from the line in one read.
constexpr std::size_t kReadChunk = 256;

// The stop signal that arrived, or 0.
volatile sig_atomic_t stopSignal = 0;
// The signal mask of the line's wait, which lets the stop signals in: outside
// the wait they are blocked, so that none slips between a check and a wait.
sigset_t waitMask;

void noteStop(int signal) {
    stopSignal = signal;
}

timespec timespecOf(std::chrono::nanoseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

// The end the device serves: a pseudo-terminal made for it, with its link if
// one is asked for, or an existing terminal device.
class TerminalEnd {
public:
    explicit TerminalEnd(const Options& options) {
        if (!options.portName.empty()) {
            port_.emplace(options.portName);
            return;
        }
        terminal_.emplace();
        if (!options.linkPath.empty())
            link_.emplace(terminal_->slavePath(), options.linkPath);
    }

    int fd() const { return port_ ? port_->fd() : terminal_->masterFd(); }
    const std::string& path() const { return port_ ? port_->path() : terminal_->slavePath(); }

private:
    std::optional<TerminalPort> port_;
    std::optional<PseudoTerminal> terminal_;
    std::optional<PathLink> link_;
};

class TerminalLine final : public Line {
public:
    // Throws std::system_error when the log cannot be opened. With
    // ignoreHangUp, a paced reply goes on after the tool has closed its side.
    explicit TerminalLine(const Options& options);
    ~TerminalLine() override;
    TerminalLine(const TerminalLine&) = delete;
    TerminalLine& operator=(const TerminalLine&) = delete;

    const std::string& path() const override { return end_.path(); }

    // Waits with the stop signals let in, so that one ends the wait. After a
    // hang-up it rests a moment first, since the master reports the hang-up
    // for as long as the slave stays closed.
    Event wait(std::vector<std::uint8_t>& received) override;
    void send(std::span<const std::uint8_t> bytes) override;

private:
    void logReceived(std::span<const std::uint8_t> bytes);
    bool writeAll(std::span<const std::uint8_t> bytes);
    bool restIsUnwanted() const;

    TerminalEnd end_;
    int fd_;
    bool pace_;
    bool ignoreHangUp_;
    int log_ = -1;
    bool hungUp_ = false;
    Pacing pacing_;
};

TerminalLine::TerminalLine(const Options& options)
    : end_(options), fd_(end_.fd()), pace_(options.pace), ignoreHangUp_(options.ignoreHangUp) {
    if (options.logFile.empty())
        return;
    log_ = ::open(options.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log_ < 0)
        throw std::system_error(errno, std::generic_category(), "open " + options.logFile);
}

TerminalLine::~TerminalLine() {
    if (log_ >= 0)
        ::close(log_);
}

Line::Event TerminalLine::wait(std::vector<std::uint8_t>& received) {
    if (hungUp_) {
        const timespec rest = timespecOf(kHungUpRest);
        if (ppoll(nullptr, 0, &rest, &waitMask) < 0)
            return Event::Interrupted;
    }
    pollfd entry{fd_, POLLIN, 0};
    if (ppoll(&entry, 1, nullptr, &waitMask) < 0)
        return Event::Interrupted;
    if ((entry.revents & POLLIN) == 0) {
        hungUp_ = true; // POLLHUP without data: the slave side is closed
        return Event::HungUp;
    }
    std::array<std::uint8_t, kReadChunk> chunk{};
    const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return Event::Interrupted;
    hungUp_ = count <= 0;
    if (hungUp_)
        return Event::HungUp;
    const std::span<const std::uint8_t> bytes(chunk.data(), static_cast<std::size_t>(count));
    logReceived(bytes);
    received.insert(received.end(), bytes.begin(), bytes.end());
    if (pace_)
        pacing_.noteReceived(bytes.size());
    return Event::Received;
}

void TerminalLine::logReceived(std::span<const std::uint8_t> bytes) {
    if (log_ < 0)
        return;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(log_, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += static_cast<std::size_t>(count);
    }
}

void TerminalLine::send(std::span<const std::uint8_t> bytes) {
    if (!pace_) {
        writeAll(bytes);
        return;
    }
    pacing_.send(bytes, [this](std::span<const std::uint8_t> byte) {
        return !restIsUnwanted() && writeAll(byte);
    });
}

// The tool has closed its side, or a stop signal waits (blocked until the
// next wait): the rest of a paced reply, which may take seconds, is not sent.
bool TerminalLine::restIsUnwanted() const {
    pollfd entry{fd_, 0, 0};
    sigset_t pending;
    const bool hungUp = poll(&entry, 1, 0) > 0 && (entry.revents & POLLHUP) != 0;
    return (hungUp && !ignoreHangUp_) ||
           (sigpending(&pending) == 0 && sigisemptyset(&pending) == 0);
}

bool TerminalLine::writeAll(std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN)
            return false;
        pollfd entry{fd_, POLLOUT, 0};
        if (poll(&entry, 1, kStuckWriteTimeoutMs) <= 0 || (entry.revents & POLLHUP) != 0)
            return false;
    }
    return true;
}

} // namespace

void takeStopRequests() {
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stopSignals, signal);
    }
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
}

int stopRequested() {
    return stopSignal;
}

std::unique_ptr<Line> openLine(const Options& options) {
    return std::make_unique<TerminalLine>(options);
}

} // namespace kestrix::sim
