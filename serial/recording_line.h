#pragma once

#include "serial_line.h"
#include "wire_recorder.h"

namespace kestrix {

// A serial line that reports everything crossing the line it wraps to a
// recorder: every byte read and written, every read that ended short or on a
// lost line (a readWithin ends short on purpose: only its lost line is
// marked), every clearing of the queues, and the line's own notes (of its
// open, and why it gave itself up). The protocol code above never
// knows it is traced. Both the line and the recorder must outlive it.
class RecordingLine final : public SerialLine {
public:
    RecordingLine(SerialLine& line, WireRecorder& recorder) : line_(line), recorder_(recorder) {}

    std::optional<PortError> open(const std::filesystem::path& path) override;
    bool isOpen() const override { return line_.isOpen(); }
    LineRead read(std::span<std::uint8_t> buffer) override;
    LineRead readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) override;
    void write(std::span<const std::uint8_t> bytes) override;
    bool drain() override { return line_.drain(); }
    void purge() override;
    void pause(std::chrono::milliseconds duration) override { line_.pause(duration); }
    void close() override { line_.close(); }
    std::optional<std::string> lossCause() const override { return line_.lossCause(); }

private:
    void takeLineNotes();

    SerialLine& line_;
    WireRecorder& recorder_;
};

} // namespace kestrix
