#include "recording_line.h"

namespace kestrix {

std::optional<PortError> RecordingLine::open(const std::filesystem::path& path) {
    return line_.open(path);
}

LineRead RecordingLine::read(std::span<std::uint8_t> buffer) {
    const WireRecorder::Clock::time_point start = WireRecorder::Clock::now();
    return recorded(buffer, start, line_.read(buffer));
}

LineRead RecordingLine::readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) {
    const WireRecorder::Clock::time_point start = WireRecorder::Clock::now();
    return recorded(buffer, start, line_.readWithin(buffer, wait));
}

LineRead RecordingLine::recorded(std::span<std::uint8_t> buffer,
                                 WireRecorder::Clock::time_point start, LineRead result) {
    recorder_.received(buffer.first(result.count), buffer.size(), start, result.end);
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
