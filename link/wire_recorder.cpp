/*
 * Appends one event for each thing that happened on the port, copying the bytes so that an event
 * outlives the caller's buffer.
 */
#include "wire_recorder.h"

namespace kestrix {

void WireRecorder::sent(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return;
    Event event;
    event.kind = Kind::Sent;
    event.at = sinceStart(Clock::now());
    event.bytes.assign(bytes.begin(), bytes.end());
    events_.push_back(std::move(event));
}

void WireRecorder::received(std::span<const std::uint8_t> bytes, std::size_t asked,
                            Clock::time_point readStart) {
    // Taken once, so that both events of one read carry the same time.
    const Clock::time_point end = Clock::now();
    if (!bytes.empty()) {
        Event event;
        event.kind = Kind::Received;
        event.at = sinceStart(end);
        event.bytes.assign(bytes.begin(), bytes.end());
        events_.push_back(std::move(event));
    }
    // Asked for 10 and given 4, a read leaves a Received event and then a ShortRead with got 4;
    // given none, it leaves the ShortRead alone.
    if (bytes.size() < asked) {
        Event event;
        event.kind = Kind::ShortRead;
        event.at = sinceStart(end);
        event.asked = asked;
        event.got = bytes.size();
        event.waited = end - readStart;
        events_.push_back(std::move(event));
    }
}

void WireRecorder::purged() {
    Event event;
    event.kind = Kind::Purged;
    event.at = sinceStart(Clock::now());
    events_.push_back(std::move(event));
}

} // namespace kestrix
