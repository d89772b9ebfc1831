// The serial line over the Win32 communications API. It is the only place
// that knows it.

#include "serial_line.h"
#include "wide_text.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace kestrix {

namespace {

// The queue sizes the driver is asked for: the device's whole input queue in
// and room for several records out. Drivers may take them as a hint only.
constexpr DWORD kInputQueueSize = 1024;
constexpr DWORD kOutputQueueSize = 512;
// The largest count one ReadFile or WriteFile takes.
constexpr std::size_t kLargestTransfer = MAXDWORD;

PortErrorKind portErrorKind(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DEV_NOT_EXIST:
        return PortErrorKind::NotFound;
    // A COM port that another program holds refuses the open with access
    // denied, not with a sharing violation: on a port this error almost always
    // means "in use".
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return PortErrorKind::Busy;
    default:
        return PortErrorKind::Other;
    }
}

PortError portError(DWORD code, const std::filesystem::path& path) {
    return {portErrorKind(code), static_cast<int>(code), systemErrorText(code),
            utf8FromWide(path.native())};
}

// 9600 baud 8N1, binary, with no flow control of any kind: a port keeps what
// the last program left, so every setting that matters is set here. DTR and
// RTS are on for devices that wait for them. A line error does not stop the
// port (fAbortOnError off): it costs the bytes it spoilt, not every later read.
// The simulator's line (sim/line_win32.cpp) sets the same on purpose, in a
// copy of its own, so that it never runs the code it checks.
bool configureLine(HANDLE port) {
    DCB settings{};
    settings.DCBlength = sizeof settings;
    if (!GetCommState(port, &settings))
        return false;
    settings.BaudRate = CBR_9600;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fDsrSensitivity = FALSE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fErrorChar = FALSE;
    settings.fNull = FALSE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    settings.fAbortOnError = FALSE;
    return SetCommState(port, &settings) != 0;
}

// The driver keeps the line's time-outs, so one ReadFile is exactly one read
// as SerialLine describes it: it ends when the buffer is full, after
// interval between two bytes once the first has come (0: no such bound), or
// after total in all (no per-byte multiplier). A write the line has not taken
// within kReadTotalTimeout counts as a stuck line.
bool setTimeouts(HANDLE port, std::chrono::milliseconds interval, std::chrono::milliseconds total) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = static_cast<DWORD>(interval.count());
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(total.count());
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(SerialLine::kReadTotalTimeout.count());
    return SetCommTimeouts(port, &timeouts) != 0;
}

// The time-outs of every read but readWithin's.
bool setReadTimeouts(HANDLE port) {
    return setTimeouts(port, SerialLine::kReadIntervalTimeout, SerialLine::kReadTotalTimeout);
}

// Drops whatever waits in either queue; operations in progress go on.
void clearQueues(HANDLE port) {
    (void)PurgeComm(port, PURGE_TXCLEAR | PURGE_RXCLEAR);
}

class SerialPort final : public SerialLine {
public:
    SerialPort() = default;
    ~SerialPort() override { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Fails when the port cannot be opened (another program holds it: Busy)
    // or is no serial port.
    std::optional<PortError> open(const std::filesystem::path& path) override;
    bool isOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }
    LineRead read(std::span<std::uint8_t> buffer) override;
    LineRead readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) override;
    void write(std::span<const std::uint8_t> bytes) override;
    bool drain() override;
    void purge() override;
    void pause(std::chrono::milliseconds duration) override;
    void close() override;

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool lost_ = false;
};

std::optional<PortError> SerialPort::open(const std::filesystem::path& path) {
    close();
    // Share mode 0: no other open of the port while this one holds it.
    // Synchronous, not overlapped: a ReadFile returns when its time-outs say.
    const HANDLE port = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return portError(GetLastError(), path);
    (void)SetupComm(port, kInputQueueSize, kOutputQueueSize);
    if (!configureLine(port) || !setReadTimeouts(port)) {
        const DWORD code = GetLastError();
        CloseHandle(port);
        return portError(code, path);
    }
    clearQueues(port);
    // Line errors from before the open (a framing error, an overrun) are
    // reported once and then forgotten: clear them so that none is left over.
    DWORD lineErrors = 0;
    (void)ClearCommError(port, &lineErrors, nullptr);
    handle_ = port;
    lost_ = false;
    return std::nullopt;
}

LineRead SerialPort::read(std::span<std::uint8_t> buffer) {
    if (!isOpen() || lost_)
        return {0, ReadEnd::LineLost};
    const std::span<std::uint8_t> wanted = buffer.first(std::min(buffer.size(), kLargestTransfer));
    DWORD count = 0;
    // A failed read means the port is gone: the adapter was pulled out, or
    // its driver stopped.
    if (!ReadFile(handle_, wanted.data(), static_cast<DWORD>(wanted.size()), &count, nullptr)) {
        lost_ = true;
        return {count, ReadEnd::LineLost};
    }
    return {count, count == buffer.size() ? ReadEnd::Filled : ReadEnd::Silence};
}

// The driver's time-outs for one read: wait in all, none between bytes; then
// back to those of every other read.
LineRead SerialPort::readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) {
    if (!isOpen() || lost_)
        return {0, ReadEnd::LineLost};
    if (!setTimeouts(handle_, std::chrono::milliseconds{0}, wait)) {
        lost_ = true;
        return {0, ReadEnd::LineLost};
    }
    const LineRead result = read(buffer);
    if (!setReadTimeouts(handle_))
        lost_ = true;
    return result;
}

void SerialPort::write(std::span<const std::uint8_t> bytes) {
    while (isOpen() && !lost_ && !bytes.empty()) {
        const std::span<const std::uint8_t> chunk =
            bytes.first(std::min(bytes.size(), kLargestTransfer));
        DWORD count = 0;
        // A failed write means the port is gone; a write that took nothing
        // within its time-out, a stuck line.
        if (!WriteFile(handle_, chunk.data(), static_cast<DWORD>(chunk.size()), &count, nullptr) ||
            count == 0) {
            lost_ = true;
            return;
        }
        bytes = bytes.subspan(count);
    }
}

bool SerialPort::drain() {
    if (!isOpen() || lost_)
        return false;
    if (FlushFileBuffers(handle_))
        return true;
    lost_ = true;
    return false;
}

void SerialPort::purge() {
    if (isOpen())
        (void)PurgeComm(handle_, PURGE_RXCLEAR);
}

void SerialPort::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void SerialPort::close() {
    if (!isOpen())
        return;
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

} // namespace

std::unique_ptr<SerialLine> makeSerialPort() {
    return std::make_unique<SerialPort>();
}

// The device namespace prefix \\.\ reaches COM10 and above too, which a bare
// "COM10" would not.
std::filesystem::path systemPortPath(int number) {
    return L"\\\\.\\COM" + std::to_wstring(number);
}

} // namespace kestrix
