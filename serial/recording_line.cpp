#include "recording_line.h"

namespace kestrix {

std::optional<PortError> RecordingLine::open(const std::filesystem::path& path) {
    return line_.open(path);
}

LineRead RecordingLine::read(std::span<std::uint8_t> buffer) {
    const WireRecorder::Clock::time_point start = WireRecorder::Clock::now();
    const LineRead result = line_.read(buffer);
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
