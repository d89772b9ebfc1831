/*
 * Serves one read by repeating the same pass over a BufferedInput: fill, take, judge, wait. Loss
 * and time are judged only in a pass that took no bytes, and an empty out ends as Filled at once.
 */
#include "buffered_read.h"

#include <algorithm>

namespace kestrix {

LineRead readBuffered(BufferedInput& input, std::span<std::uint8_t> out,
                      BufferedInput::Clock::duration interval,
                      BufferedInput::Clock::duration total) {
    using Fill = BufferedInput::Fill;
    const BufferedInput::Clock::time_point start = input.now();
    const BufferedInput::Clock::time_point totalDeadline = start + total;
    std::size_t received = input.takeBuffered(out);
    BufferedInput::Clock::time_point deadline =
        received > 0 ? std::min(totalDeadline, start + interval) : totalDeadline;
    bool gone = false;
    for (;;) {
        if (received == out.size())
            return {received, ReadEnd::Filled};
        if (!input.readable())
            return {received, ReadEnd::LineLost};
        const Fill fill = input.fillBuffer();
        if (const std::size_t taken = input.takeBuffered(out.subspan(received)); taken > 0) {
            received += taken;
            // With an interval of 50 ms and a total of 200 ms, a byte taken at 180 ms moves the
            // deadline to 200, not 230.
            deadline = std::min(totalDeadline, input.now() + interval);
            continue;
        }
        if (fill == Fill::Lost || gone) {
            input.markLost();
            continue;
        }
        if (fill == Fill::Arrived)
            continue; // nothing for the read (telnet commands): look again before judging the time
        if (input.now() >= deadline)
            return {received, ReadEnd::Silence};
        // A failed wait does not end the read here: if the line is still readable, the next pass
        // fills and takes once more, and markLost comes only when that brings nothing.
        gone = !input.waitForInput(deadline);
    }
}

} // namespace kestrix
