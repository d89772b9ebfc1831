#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace kestrix::sim {

// The time the device's line takes, 9600 baud at 8N1, for a line of either
// platform that paces: a reply waits until the bytes received before it would
// have arrived, then goes out a byte at a time, each when the line would have
// carried it.
class Pacing {
public:
    // Sends one byte; false to give up on the rest of the reply.
    using ByteSender = std::function<bool(std::span<const std::uint8_t>)>;

    // count bytes arrived just now.
    void noteReceived(std::size_t count);

    // Sends the bytes one at a time through sendByte, at the line's pace.
    void send(std::span<const std::uint8_t> bytes, const ByteSender& sendByte) const;

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point receivedUntil_{};
};

} // namespace kestrix::sim
