/*
 * Records a transfer as a list of marks, with the bytes of all chunks in one shared buffer. Each
 * recording call appends a mark holding its time since start_ and, for chunks, where its bytes lie
 * in bytes_. events() later turns the marks into events with their own copies of the bytes, in the
 * order recorded.
 */
#include "wire_recorder.h"

namespace kestrix {

namespace {

// Room reserved up front for a typical transfer; a longer one grows the
// buffers now and then, never once per event.
constexpr std::size_t kReservedMarks = 4 * 1024;
constexpr std::size_t kReservedBytes = 32 * 1024;

} // namespace

WireRecorder::WireRecorder() : start_(Clock::now()) {
    marks_.reserve(kReservedMarks);
    bytes_.reserve(kReservedBytes);
}

void WireRecorder::sent(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty())
        markChunk(Kind::Sent, Clock::now(), bytes);
}

// A read that asked for 7 bytes and got 2 before its time ran out leaves two marks: the chunk,
// then a ShortRead with asked 7 and length 2. Both use the same clock reading.
void WireRecorder::received(std::span<const std::uint8_t> bytes, std::size_t asked,
                            Clock::time_point readStart, ReadEnd end) {
    const Clock::time_point now = Clock::now();
    if (!bytes.empty())
        markChunk(Kind::Received, now, bytes);
    if (end == ReadEnd::Filled)
        return;
    const Kind kind = end == ReadEnd::LineLost ? Kind::LineLost : Kind::ShortRead;
    // Here the length is only the count received; the bytes belong to the chunk's mark before it.
    marks_.push_back({kind, now - start_, bytes_.size(), bytes.size(), asked, now - readStart});
}

void WireRecorder::purged() {
    marks_.push_back({Kind::Purged, Clock::now() - start_, bytes_.size(), 0, 0, {}});
}

void WireRecorder::noted(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    markChunk(Kind::Note, Clock::now(), std::span(bytes, text.size()));
}

// The offset is taken before the bytes are appended: with 10 bytes stored, a chunk of 3 gets
// offset 10 and the next one 13. Offsets stay right when bytes_ grows and moves, where pointers
// would not.
void WireRecorder::markChunk(Kind kind, Clock::time_point when,
                             std::span<const std::uint8_t> bytes) {
    marks_.push_back({kind, when - start_, bytes_.size(), bytes.size(), 0, {}});
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::vector<WireRecorder::Event> WireRecorder::events() const {
    std::vector<Event> events;
    events.reserve(marks_.size());
    for (const Mark& mark : marks_) {
        Event event;
        event.kind = mark.kind;
        event.at = mark.at;
        // For these kinds length is a count, not a range in bytes_, so it must not be used to copy
        // bytes.
        if (mark.kind == Kind::ShortRead || mark.kind == Kind::LineLost) {
            event.asked = mark.asked;
            event.got = mark.length;
            event.waited = mark.waited;
        } else {
            const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(mark.offset);
            event.bytes.assign(first, first + static_cast<std::ptrdiff_t>(mark.length));
        }
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace kestrix
