#include "line.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <thread>

namespace kestrix::sim {

namespace {

// The device's line speed, and the bits a byte takes on it at 8N1: a start
// bit, 8 data bits and a stop bit.
constexpr std::intmax_t kBaudRate = 9600;
constexpr std::intmax_t kBitsPerByte = 10;
using ByteTimes = std::chrono::duration<std::int64_t, std::ratio<kBitsPerByte, kBaudRate>>;
constexpr ByteTimes kByteTime{1};
// How long to rest while no program holds the slave side, before looking again.
constexpr std::chrono::milliseconds kHungUpRest{10};
// A tool that reads nothing for this long has gone; the rest of a reply is dropped.
constexpr int kStuckWriteTimeoutMs = 5000;
// Bytes taken from the master in one read.
constexpr std::size_t kReadChunk = 256;

std::chrono::steady_clock::duration lineTimeOf(std::size_t byteCount) {
    return std::chrono::ceil<std::chrono::steady_clock::duration>(
        kByteTime * static_cast<std::int64_t>(byteCount));
}

timespec timespecOf(std::chrono::nanoseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

} // namespace

Line::Line(int masterFd, bool pace, bool ignoreHangUp, const std::string& logPath)
    : master_(masterFd), pace_(pace), ignoreHangUp_(ignoreHangUp) {
    if (logPath.empty())
        return;
    log_ = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log_ < 0)
        throw std::system_error(errno, std::generic_category(), "open " + logPath);
}

Line::~Line() {
    if (log_ >= 0)
        ::close(log_);
}

Line::Event Line::wait(std::vector<std::uint8_t>& received, const sigset_t& waitMask) {
    if (hungUp_) {
        const timespec rest = timespecOf(kHungUpRest);
        if (ppoll(nullptr, 0, &rest, &waitMask) < 0)
            return Event::Interrupted;
    }
    pollfd entry{master_, POLLIN, 0};
    if (ppoll(&entry, 1, nullptr, &waitMask) < 0)
        return Event::Interrupted;
    if ((entry.revents & POLLIN) == 0) {
        hungUp_ = true; // POLLHUP without data: the slave side is closed
        return Event::HungUp;
    }
    std::array<std::uint8_t, kReadChunk> chunk{};
    const ssize_t count = ::read(master_, chunk.data(), chunk.size());
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return Event::Interrupted;
    hungUp_ = count <= 0;
    if (hungUp_)
        return Event::HungUp;
    const std::span<const std::uint8_t> bytes(chunk.data(), static_cast<std::size_t>(count));
    logReceived(bytes);
    received.insert(received.end(), bytes.begin(), bytes.end());
    if (pace_)
        receivedUntil_ = std::max(Clock::now(), receivedUntil_) + lineTimeOf(bytes.size());
    return Event::Received;
}

void Line::logReceived(std::span<const std::uint8_t> bytes) {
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

void Line::send(std::span<const std::uint8_t> bytes) {
    if (pace_)
        sendPaced(bytes);
    else
        writeAll(bytes);
}

// The tool has closed its side, or a stop signal waits (blocked until the
// next wait): the rest of a paced reply, which may take seconds, is not sent.
bool Line::restIsUnwanted() const {
    pollfd entry{master_, 0, 0};
    sigset_t pending;
    const bool hungUp = poll(&entry, 1, 0) > 0 && (entry.revents & POLLHUP) != 0;
    return (hungUp && !ignoreHangUp_) ||
           (sigpending(&pending) == 0 && sigisemptyset(&pending) == 0);
}

void Line::sendPaced(std::span<const std::uint8_t> bytes) {
    std::this_thread::sleep_until(receivedUntil_);
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (restIsUnwanted() || !writeAll(bytes.subspan(i, 1)))
            return;
        std::this_thread::sleep_until(start + lineTimeOf(i + 1));
    }
}

bool Line::writeAll(std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(master_, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN)
            return false;
        pollfd entry{master_, POLLOUT, 0};
        if (poll(&entry, 1, kStuckWriteTimeoutMs) <= 0 || (entry.revents & POLLHUP) != 0)
            return false;
    }
    return true;
}

} // namespace kestrix::sim
