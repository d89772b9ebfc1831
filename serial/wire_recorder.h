#pragma once

#include "byte_stream.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kestrix {

// What crossed the port during one transfer, kept in memory in the order it
// happened: every chunk of bytes each way, every read that returned fewer
// bytes than it asked for, every clearing of the queues, and the transfer's
// own notes on what happened. The port only
// appends here, into room reserved up front, so that recording costs a
// transfer next to nothing; turning it into events and text happens after the
// transfer (events(), formatWireDump). A full load is some 15 KB each way.
// Used from one thread at a time.
class WireRecorder {
public:
    using Clock = std::chrono::steady_clock;

    enum class Kind {
        Sent,      // bytes written to the device
        Received,  // bytes read from the device
        ShortRead, // a read that ended before its buffer was full: the line fell silent
        LineLost,  // a read that ended because the line was gone
        Purged,    // both queues cleared
        Note,      // what the transfer made of the bytes so far, in words
    };

    struct Event {
        Kind kind = Kind::Sent;
        Clock::duration at{};            // since the recording began
        std::vector<std::uint8_t> bytes; // Sent and Received; a Note's text
        std::size_t asked = 0;           // ShortRead, LineLost: the bytes the read asked for
        std::size_t got = 0;             // ShortRead, LineLost: the bytes it returned
        Clock::duration waited{};        // ShortRead, LineLost: how long the read lasted

        bool operator==(const Event&) const = default;
    };

    // Times are counted from the recorder's creation.
    WireRecorder();

    void sent(std::span<const std::uint8_t> bytes);
    // A read that asked for `asked` bytes, began at readStart, returned
    // `bytes` and ended so; one that returned fewer is marked as short, or as
    // a lost line.
    void received(std::span<const std::uint8_t> bytes, std::size_t asked,
                  Clock::time_point readStart, ReadEnd end);
    void purged();
    void noted(std::string_view text);

    // Everything recorded so far, in order.
    std::vector<Event> events() const;

private:
    // One event as recorded: its bytes lie in bytes_ from offset on.
    struct Mark {
        Kind kind;
        Clock::duration at;
        std::size_t offset;
        std::size_t length;     // Sent and Received: its bytes; otherwise the bytes returned
        std::size_t asked;      // ShortRead, LineLost
        Clock::duration waited; // ShortRead, LineLost
    };

    void markChunk(Kind kind, Clock::time_point when, std::span<const std::uint8_t> bytes);

    Clock::time_point start_;
    std::vector<Mark> marks_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace kestrix
