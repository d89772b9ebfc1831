// The device's line on Windows: the existing COM port that --port names, one
// end of a null-modem cable or of a virtual null-modem pair whose other end
// the tool opens. Its reads wait a short while at a time, so that a stop
// request from the console (Ctrl+C, Ctrl+Break, the console's closing) ends
// the wait soon. A COM port tells nothing of the tool closing its end: there
// is no hang-up here.
//
// The texts stay in the ANSI code page in which the command line comes: the
// port's name and the log's path, and the system's messages.

#include "line.h"
#include "pacing.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <csignal>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrix::sim {

namespace {

// The longest one read waits for a first byte before the stop request is
// looked at again.
constexpr DWORD kStopCheckMs = 100;
// A write that the port has not taken within this time, plus
// kWriteMsPerByte for each byte (a byte takes 1.04 ms at 9600 baud), is
// stuck: the rest of a reply is dropped.
constexpr DWORD kStuckWriteTimeoutMs = 5000;
constexpr DWORD kWriteMsPerByte = 2;
// Bytes taken from the port in one read.
constexpr std::size_t kReadChunk = 256;
// How long the console's closing waits for the program to close the port and
// end on its own; Windows ends it when the handler returns.
constexpr DWORD kCloseGraceMs = 5000;
// The queue sizes the driver is asked for: room for a whole download and more.
constexpr DWORD kInputQueueSize = 4096;
constexpr DWORD kOutputQueueSize = 16384;
// The device namespace, which reaches COM10 and above too.
constexpr std::string_view kDevicePrefix = R"(\\.\)";
constexpr std::string_view kComPrefix = "COM";

std::atomic<int> stopSignal{0};

BOOL WINAPI noteStop(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        stopSignal = SIGINT;
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        stopSignal = SIGTERM;
        Sleep(kCloseGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

// The system's own text for an error code, without its line end.
std::string systemText(DWORD code) {
    LPSTR text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string result = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!result.empty() && std::isspace(static_cast<unsigned char>(result.back())) != 0)
        result.pop_back();
    return result;
}

std::runtime_error systemFailure(const std::string& what, DWORD code) {
    std::string text = what + ": " + systemText(code);
    if (code == ERROR_ACCESS_DENIED)
        text += " (another program holds the port; the tool opens the other end of the pair)";
    return std::runtime_error(text);
}

bool isNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

bool startsWithComPrefix(std::string_view name) {
    return name.size() > kComPrefix.size() &&
           std::equal(kComPrefix.begin(), kComPrefix.end(), name.begin(), [](char a, char b) {
               return a == std::toupper(static_cast<unsigned char>(b));
           });
}

// COM2 and 2 both name \\.\COM2; any other name is a path as it stands.
std::string portPath(const std::string& name) {
    if (isNumber(name))
        return std::string(kDevicePrefix) + std::string(kComPrefix) + name;
    if (startsWithComPrefix(name) && isNumber(std::string_view(name).substr(kComPrefix.size())))
        return std::string(kDevicePrefix) + std::string(kComPrefix) +
               name.substr(kComPrefix.size());
    return name;
}

// 9600 baud 8N1, binary, with no flow control of any kind: a port keeps what
// the last program left, so every setting that matters is set here. DTR and
// RTS are on for a tool that waits for them. The tool's own line
// (serial/serial_port_win32.cpp) sets the same on purpose: the simulator
// keeps its own copy, because it must not use the layer it is there to test.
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

// A read returns at once with the bytes that are there, or waits up to
// kStopCheckMs for the first one and returns it at once.
bool setTimeouts(HANDLE port) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = kStopCheckMs;
    timeouts.WriteTotalTimeoutMultiplier = kWriteMsPerByte;
    timeouts.WriteTotalTimeoutConstant = kStuckWriteTimeoutMs;
    return SetCommTimeouts(port, &timeouts) != 0;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (isValid())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool isValid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

HANDLE openPort(const std::string& path) {
    // Share mode 0: no other program opens the port while the device holds it.
    const HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        throw systemFailure("cannot open " + path, GetLastError());
    (void)SetupComm(port, kInputQueueSize, kOutputQueueSize);
    if (!configureLine(port) || !setTimeouts(port)) {
        const DWORD code = GetLastError();
        CloseHandle(port);
        throw systemFailure(path + " is no serial port", code);
    }
    (void)PurgeComm(port, PURGE_TXCLEAR | PURGE_RXCLEAR);
    return port;
}

HANDLE openLog(const std::string& path) {
    if (path.empty())
        return INVALID_HANDLE_VALUE;
    const HANDLE log = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        throw systemFailure("cannot open " + path, GetLastError());
    return log;
}

// Writes the bytes whole; false when the handle takes nothing in its time.
bool writeAll(HANDLE handle, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) ||
            count == 0)
            return false;
        bytes = bytes.subspan(count);
    }
    return true;
}

class PortLine final : public Line {
public:
    explicit PortLine(const Options& options)
        : path_(portPath(options.portName)), port_(openPort(path_)), log_(openLog(options.logFile)),
          pace_(options.pace) {}

    const std::string& path() const override { return path_; }
    Event wait(std::vector<std::uint8_t>& received) override;
    void send(std::span<const std::uint8_t> bytes) override;

private:
    std::string path_;
    Handle port_;
    Handle log_;
    bool pace_;
    Pacing pacing_;
};

// A read that fails means the port is gone (an adapter pulled out, its
// driver stopped): the device cannot go on.
Line::Event PortLine::wait(std::vector<std::uint8_t>& received) {
    std::array<std::uint8_t, kReadChunk> chunk{};
    DWORD count = 0;
    while (count == 0) {
        if (stopRequested() != 0)
            return Event::Interrupted;
        if (!ReadFile(port_.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &count, nullptr))
            throw systemFailure("cannot read " + path_, GetLastError());
    }
    const std::span<const std::uint8_t> bytes(chunk.data(), count);
    if (log_.isValid())
        (void)writeAll(log_.get(), bytes);
    received.insert(received.end(), bytes.begin(), bytes.end());
    if (pace_)
        pacing_.noteReceived(bytes.size());
    return Event::Received;
}

// A paced reply stops when a stop request comes: it may take seconds.
void PortLine::send(std::span<const std::uint8_t> bytes) {
    if (!pace_) {
        writeAll(port_.get(), bytes);
        return;
    }
    pacing_.send(bytes, [this](std::span<const std::uint8_t> byte) {
        return stopRequested() == 0 && writeAll(port_.get(), byte);
    });
}

} // namespace

void takeStopRequests() {
    SetConsoleCtrlHandler(noteStop, TRUE);
}

int stopRequested() {
    return stopSignal;
}

std::unique_ptr<Line> openLine(const Options& options) {
    return std::make_unique<PortLine>(options);
}

} // namespace kestrix::sim
