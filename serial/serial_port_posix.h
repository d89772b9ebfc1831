#pragma once

#include "buffered_read.h"
#include "serial_line.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace kestrix {

// The serial line over POSIX termios, set to 9600 baud 8N1 in raw mode with
// no flow control. It is the only place that knows termios.
//
// Reads take from the line in chunks: whatever has arrived goes into a buffer
// of the port's own, and each read is served from there, so that a download
// read field by field costs a system call per burst rather than per field.
// The time-outs still count per read, as SerialLine describes. A stop signal
// (stop_signals.h) ends every wait at once, and the line counts as lost.
class SerialPort final : public SerialLine, private BufferedInput {
public:
    using Clock = BufferedInput::Clock;
    // Where the port takes the time from; a test may make it run late.
    using Now = std::function<Clock::time_point()>;

    SerialPort();
    explicit SerialPort(Now now);
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Fails when the device cannot be opened, cannot be locked (another open
    // holds it: Busy) or is not a terminal.
    std::optional<PortError> open(const std::filesystem::path& path) override;
    bool isOpen() const override { return fd_ >= 0; }
    LineRead read(std::span<std::uint8_t> buffer) override;
    LineRead readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) override;
    void write(std::span<const std::uint8_t> bytes) override;
    bool drain() override;
    void purge() override;
    void pause(std::chrono::milliseconds duration) override;
    void close() override;

private:
    enum class Wait { Ready, TimedOut, Interrupted, Gone, Stopped };

    Fill fillBuffer() override;
    std::size_t takeBuffered(std::span<std::uint8_t> out) override;
    // A hang-up, an error of the line or a stop signal ends the wait.
    bool waitForInput(Clock::time_point deadline) override;
    bool readable() const override { return isOpen() && !lost_ && !stopRequested(); }
    void markLost() override { lost_ = true; }
    Clock::time_point now() const override { return now_(); }
    // Waits up to timeout (ms) until the line is ready for events, reports
    // a hang-up or an error, or a stop signal arrives.
    Wait waitFor(short events, int timeout) const;
    // A stop signal arrived: the line counts as lost from then on.
    static bool stopRequested();

    // Bytes taken from the line at most at once: the device's whole input
    // queue.
    static constexpr std::size_t kChunkSize = 1024;

    Now now_;
    int fd_ = -1;
    bool lost_ = false;
    std::array<std::uint8_t, kChunkSize> buffer_{};
    std::size_t bufferBegin_ = 0;
    std::size_t bufferEnd_ = 0;
};

} // namespace kestrix
