#pragma once

#include "serial_line.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrix {

// A line that takes what arrives into a buffer of its own and serves each
// read from there: the POSIX serial port and the network line. readBuffered
// holds the rules of a read for both; each line says only how it fills its
// buffer and how it waits.
class BufferedInput {
public:
    using Clock = std::chrono::steady_clock;
    enum class Fill {
        Nothing, // nothing has arrived
        Arrived, // something arrived: data in the buffer, or only what the line answers itself
        Lost,    // the line went
    };

    virtual ~BufferedInput() = default;

    // Takes what has arrived into the buffer without waiting.
    virtual Fill fillBuffer() = 0;
    // Moves buffered bytes to the front of out; returns how many.
    virtual std::size_t takeBuffered(std::span<std::uint8_t> out) = 0;
    // Waits until bytes may be read or the deadline passes; false when the
    // line reports that it went, or a stop signal arrived.
    virtual bool waitForInput(Clock::time_point deadline) = 0;
    // Whether a read may still take bytes: the line is open, not lost, and no
    // stop signal has arrived.
    virtual bool readable() const = 0;
    // The line went: every read from now on ends with ReadEnd::LineLost.
    virtual void markLost() = 0;
    virtual Clock::time_point now() const { return Clock::now(); }
};

// One read as SerialLine describes it: it ends once out is full, interval
// after the last byte once one has come, total after it began, or when the
// line goes. Whatever has arrived is taken before the time is judged, so that
// a read scheduled late still takes the bytes that came in time, and a line
// that went counts as lost only once the bytes that came before are taken.
LineRead readBuffered(BufferedInput& input, std::span<std::uint8_t> out,
                      BufferedInput::Clock::duration interval,
                      BufferedInput::Clock::duration total);

} // namespace kestrix
