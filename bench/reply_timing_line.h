#pragma once

#include "serial_line.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace kestrix::bench {

// A serial line that times the turn-around of a send on the side that drives
// it: from a read that returned the device's one-byte ACK to the next write,
// the next record going out. Every such delay, in milliseconds, is appended
// to a list that the caller owns and reads once the line is no longer used.
// Everything else passes straight through to the line it wraps.
class ReplyTimingLine final : public SerialLine {
public:
    using Clock = std::chrono::steady_clock;

    ReplyTimingLine(std::unique_ptr<SerialLine> line, std::vector<double>& delaysMs)
        : line_(std::move(line)), delaysMs_(delaysMs) {}

    std::optional<PortError> open(const std::filesystem::path& path) override {
        return line_->open(path);
    }
    bool isOpen() const override { return line_->isOpen(); }
    LineRead read(std::span<std::uint8_t> buffer) override;
    LineRead readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) override {
        return line_->readWithin(buffer, wait);
    }
    void write(std::span<const std::uint8_t> bytes) override;
    bool drain() override { return line_->drain(); }
    void purge() override { line_->purge(); }
    void pause(std::chrono::milliseconds duration) override { line_->pause(duration); }
    void close() override { line_->close(); }

private:
    std::unique_ptr<SerialLine> line_;
    std::vector<double>& delaysMs_;
    // When the last ACK came in, until the write that answers it.
    std::optional<Clock::time_point> ackAt_;
};

} // namespace kestrix::bench
