#include "recording_line.h"

namespace kestrix {

void RecordingLine::takeLineNotes() {
    for (const std::string& note : line_.takeNotes())
        recorder_.noted(note);
}

std::optional<PortError> RecordingLine::open(const std::filesystem::path& path) {
    std::optional<PortError> failure = line_.open(path);
    takeLineNotes();
    return failure;
}

LineRead RecordingLine::read(std::span<std::uint8_t> buffer) {
    const WireRecorder::Clock::time_point start = WireRecorder::Clock::now();
    const LineRead result = line_.read(buffer);
    recorder_.received(buffer.first(result.count), buffer.size(), start, result.end);
    takeLineNotes();
    return result;
}

// A readWithin waits for the line to be quiet: one that ends before its
// buffer is full is no time-out, and only a lost line is marked.
LineRead RecordingLine::readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) {
    const WireRecorder::Clock::time_point start = WireRecorder::Clock::now();
    const LineRead result = line_.readWithin(buffer, wait);
    const ReadEnd marked = result.end == ReadEnd::LineLost ? ReadEnd::LineLost : ReadEnd::Filled;
    recorder_.received(buffer.first(result.count), buffer.size(), start, marked);
    takeLineNotes();
    return result;
}

void RecordingLine::write(std::span<const std::uint8_t> bytes) {
    recorder_.sent(bytes);
    line_.write(bytes);
}

void RecordingLine::purge() {
    line_.purge();
    recorder_.purged();
}

} // namespace kestrix
