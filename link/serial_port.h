#pragma once

#include "byte_stream.h"
#include "wire_recorder.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace kestrix {

// Why a port could not be opened: the system's error number and its text, as
// strerror gives it. The window words the message; the link only reports.
struct PortError {
    int code = 0;
    std::string text;

    bool operator==(const PortError&) const = default;
};

// One serial port held exclusively, set to 9600 baud 8N1 in raw mode with no
// flow control. It is the only place that knows termios. Reads follow the
// line's time-outs below; writes block until every byte is handed to the
// driver. The object may be used from any one thread at a time.
class SerialPort final : public ByteSource, public ByteSink {
public:
    // Silence between two bytes, once the first has arrived, that ends a read.
    static constexpr std::chrono::milliseconds kReadIntervalTimeout{100};
    // Time since the read began after which it returns with what it has.
    static constexpr std::chrono::milliseconds kReadTotalTimeout{4000};

    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens and configures the device at path, closing any port held before.
    // Returns the system's error when it cannot be opened, cannot be locked
    // (another open holds it: EBUSY) or is not a terminal.
    std::optional<PortError> open(const std::filesystem::path& path);
    bool isOpen() const { return fd_ >= 0; }

    // Fills the buffer as the line delivers: returns as soon as it is full, or
    // with fewer bytes (maybe none) when kReadIntervalTimeout passes between two
    // bytes or kReadTotalTimeout since the call began. Returns 0 at once when
    // no port is open or the line has hung up.
    std::size_t read(std::span<std::uint8_t> buffer) override;

    // Blocks until every byte is handed to the driver, or the line fails. The
    // outcome is not reported: only the device's reply shows whether it arrived.
    void write(std::span<const std::uint8_t> bytes) override;

    // Drops whatever waits in the input and the output queue.
    void purge();

    void close();

    // Reports every byte read and written, every short read and every purge
    // to recorder from now on; nullptr (the default) stops it. The recorder
    // must outlive its use here.
    void setRecorder(WireRecorder* recorder) { recorder_ = recorder; }

private:
    int fd_ = -1;
    WireRecorder* recorder_ = nullptr;
};

// Closes a port when it goes out of scope, so that every way out of a
// transfer, an exception included, leaves no port held.
class PortCloser {
public:
    explicit PortCloser(SerialPort& port) : port_(port) {}
    ~PortCloser() { port_.close(); }
    PortCloser(const PortCloser&) = delete;
    PortCloser& operator=(const PortCloser&) = delete;

private:
    SerialPort& port_;
};

} // namespace kestrix
