#pragma once

#include "byte_stream.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

// Why a port would not open, in terms that hold on every platform.
enum class PortErrorKind {
    NotFound,     // nothing by that name
    Busy,         // another program holds it
    NoPermission, // the user may not open it
    Unplugged,    // the adapter a Com number is bound to matches no port present
    Ambiguous,    // the adapter a Com number is bound to matches several ports
    Network,      // a network port: no valid URL, no connection, or a server that would not
                  // set the line; the text says which
    Other,
};

// A port that would not open: the kind, the system's own error number and
// text, and the path that was tried. The link reports; the caller words it.
struct PortError {
    PortErrorKind kind = PortErrorKind::Other;
    int code = 0;
    std::string text;
    std::string path;

    bool operator==(const PortError&) const = default;
};

// The serial line under the protocol: one port held exclusively at 9600 baud
// 8N1 with no flow control. Every platform has one implementation of it
// (makeSerialPort); a test may put a recorder around it or an in-process
// device behind it. Used from one thread at a time.
//
// Reads follow the device's time-outs: a read returns as soon as its buffer
// is full, or with fewer bytes (maybe none) once kReadIntervalTimeout has
// passed between two bytes after the first, or kReadTotalTimeout since the
// read began. A read never reports silence while bytes it could take are
// already waiting. A line that is gone (hang-up, adapter pulled out) ends a
// read at once with ReadEnd::LineLost, as does a read on a closed line.
class SerialLine : public ByteSource, public ByteSink {
public:
    // Silence between two bytes, once the first has arrived, that ends a read.
    static constexpr std::chrono::milliseconds kReadIntervalTimeout{100};
    // Time since the read began after which it returns with what it has.
    static constexpr std::chrono::milliseconds kReadTotalTimeout{4000};

    // Opens and configures the port at path, closing any port held before.
    virtual std::optional<PortError> open(const std::filesystem::path& path) = 0;
    virtual bool isOpen() const = 0;

    // Reads as read() does, but within one bound: returns as soon as the
    // buffer is full, or once wait has passed since the read began, with
    // whatever came by then. A read that brings nothing within wait shows
    // that the line has been quiet that long.
    virtual LineRead readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) = 0;

    // Blocks until every byte is handed to the driver, or the line fails. The
    // outcome is not reported: the device's reply shows whether it arrived.
    void write(std::span<const std::uint8_t> bytes) override = 0;

    // Waits until the bytes written have left the port; false when they have
    // not within kReadTotalTimeout, or the line is gone.
    virtual bool drain() = 0;

    // Drops whatever waits in the input queue.
    virtual void purge() = 0;

    // Keeps quiet for the given time: the pause a device needs before a wake-up.
    virtual void pause(std::chrono::milliseconds duration) = 0;

    virtual void close() = 0;

    // What the last open did short of what was asked but could go on without
    // (a port server that set no modem lines), each in words for the trace;
    // taken once.
    virtual std::vector<std::string> takeNotes() { return {}; }

    // Why the line was given up as lost when it did not go itself, in words
    // ("the port server broke the telnet rules (...)"); nothing when it was
    // not. Kept until the next open, so that it can be told once the
    // transfer has closed the line.
    virtual std::optional<std::string> lossCause() const { return std::nullopt; }
};

// The serial port of this platform: termios on POSIX systems, the Win32
// communications API on Windows.
std::unique_ptr<SerialLine> makeSerialPort();

// The line that opens whatever a port is named by: a network port for an
// rfc2217:// or socket:// URL (network_line.h), the serial port of this
// platform for any other path. Each open picks afresh.
std::unique_ptr<SerialLine> makePortLine();

// The name this platform gives serial port N itself: /dev/ttyS<N-1> on Linux,
// \\.\COMN on Windows (a name that reaches COM10 and above too).
std::filesystem::path systemPortPath(int number);

// systemPortPath as a pattern for texts that speak of every N.
#ifdef _WIN32
inline constexpr std::string_view kSystemPortPattern = "\\\\.\\COMN";
#else
inline constexpr std::string_view kSystemPortPattern = "/dev/ttyS<N-1>";
#endif

// Closes a line when it goes out of scope, so that every way out of a
// transfer, an exception included, leaves no port held.
class LineCloser {
public:
    explicit LineCloser(SerialLine& line) : line_(line) {}
    ~LineCloser() { line_.close(); }
    LineCloser(const LineCloser&) = delete;
    LineCloser& operator=(const LineCloser&) = delete;

private:
    SerialLine& line_;
};

} // namespace kestrix
