#pragma once

#include "serial_line.h"

#include <memory>

namespace kestrix {

// A line that opens each port with the line that reaches it: the network
// line for an rfc2217:// or socket:// URL, the serial port otherwise. Every
// other call goes to the line the last open picked; before any open, reads
// find the line lost and writes go nowhere, as on a closed port.
class PortLine final : public SerialLine {
public:
    PortLine(std::unique_ptr<SerialLine> serialPort, std::unique_ptr<SerialLine> networkLine);

    std::optional<PortError> open(const std::filesystem::path& path) override;
    bool isOpen() const override { return current_->isOpen(); }
    LineRead read(std::span<std::uint8_t> buffer) override { return current_->read(buffer); }
    LineRead readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) override {
        return current_->readWithin(buffer, wait);
    }
    void write(std::span<const std::uint8_t> bytes) override { current_->write(bytes); }
    bool drain() override { return current_->drain(); }
    void purge() override { current_->purge(); }
    void pause(std::chrono::milliseconds duration) override { current_->pause(duration); }
    void close() override { current_->close(); }
    std::vector<std::string> takeNotes() override { return current_->takeNotes(); }
    std::optional<std::string> lossCause() const override { return current_->lossCause(); }

private:
    std::unique_ptr<SerialLine> serialPort_;
    std::unique_ptr<SerialLine> networkLine_;
    SerialLine* current_;
};

} // namespace kestrix
