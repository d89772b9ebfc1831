#include "pacing.h"

#include <algorithm>
#include <thread>

namespace kestrix::sim {

namespace {

// The device's line speed, and the bits a byte takes on it at 8N1: a start
// bit, 8 data bits and a stop bit.
constexpr std::intmax_t kBaudRate = 9600;
constexpr std::intmax_t kBitsPerByte = 10;
using ByteTimes = std::chrono::duration<std::int64_t, std::ratio<kBitsPerByte, kBaudRate>>;
constexpr ByteTimes kByteTime{1};

std::chrono::steady_clock::duration lineTimeOf(std::size_t byteCount) {
    return std::chrono::ceil<std::chrono::steady_clock::duration>(
        kByteTime * static_cast<std::int64_t>(byteCount));
}

} // namespace

void Pacing::noteReceived(std::size_t count) {
    receivedUntil_ = std::max(Clock::now(), receivedUntil_) + lineTimeOf(count);
}

void Pacing::send(std::span<const std::uint8_t> bytes, const ByteSender& sendByte) const {
    std::this_thread::sleep_until(receivedUntil_);
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!sendByte(bytes.subspan(i, 1)))
            return;
        std::this_thread::sleep_until(start + lineTimeOf(i + 1));
    }
}

} // namespace kestrix::sim
