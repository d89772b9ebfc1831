#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrix {

// What crossed the port during one transfer, kept in memory in the order it
// happened: every chunk of bytes each way, every read that returned fewer
// bytes than it asked for, and every clearing of the queues. The port only
// appends here; turning it into text and writing it out happens after the
// transfer (formatWireDump). A full load is some 15 KB each way, so the whole
// transfer fits in memory. Used from one thread at a time.
class WireRecorder {
public:
    using Clock = std::chrono::steady_clock;

    enum class Kind {
        Sent,      // bytes written to the device
        Received,  // bytes read from the device
        ShortRead, // a read that ended before its buffer was full
        Purged,    // both queues cleared
    };

    struct Event {
        Kind kind = Kind::Sent;
        Clock::duration at{};            // since the recording began
        std::vector<std::uint8_t> bytes; // Sent and Received
        std::size_t asked = 0;           // ShortRead: the bytes the read asked for
        std::size_t got = 0;             // ShortRead: the bytes it returned
        Clock::duration waited{};        // ShortRead: how long the read lasted

        bool operator==(const Event&) const = default;
    };

    // Times are counted from the recorder's creation.
    WireRecorder() : start_(Clock::now()) {}

    void sent(std::span<const std::uint8_t> bytes);
    // A read that asked for `asked` bytes, began at readStart and returned
    // `bytes`; one that returned fewer is marked as short.
    void received(std::span<const std::uint8_t> bytes, std::size_t asked,
                  Clock::time_point readStart);
    void purged();

    const std::vector<Event>& events() const { return events_; }

private:
    Clock::duration sinceStart(Clock::time_point when) const { return when - start_; }

    Clock::time_point start_;
    std::vector<Event> events_;
};

} // namespace kestrix
