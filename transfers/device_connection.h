#pragma once

#include "serial_line.h"
#include "transfer_event.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kestrix {

// The wake-up: a pause, one CR, and a 6-byte greeting that carries "READY".
inline constexpr std::uint8_t kWakeUpByte = 0x0D;             // CR wakes the device
inline constexpr std::chrono::milliseconds kWakeUpPause{110}; // the device needs it before a CR
inline constexpr int kWakeUpAttempts = 2;                     // a device may miss the first CR
inline constexpr std::size_t kGreetingLength = 6; // the word and one byte of the device's
inline constexpr std::string_view kGreetingWord = "READY";

// True for a device's greeting: exactly kGreetingLength bytes with
// kGreetingWord at byte 0 or byte 1; the remaining byte is the device's (CR,
// LF or a prompt character) and is not judged.
bool isDeviceGreeting(std::span<const std::uint8_t> reply);

struct ConnectResult {
    ConnectOutcome outcome = ConnectOutcome::NoGreeting;
    PortError openError; // set when outcome is OpenFailed

    bool connected() const { return outcome == ConnectOutcome::Connected; }
};

// Opens the port at path (portPath() maps a port number to it), clears both
// queues, reports Connecting and wakes the device: up to
// kWakeUpAttempts times, pause kWakeUpPause, write kWakeUpByte, read
// kGreetingLength bytes. The second attempt follows the first at once, without
// clearing the queues, so it reads what was left of a late or long reply.
//   Connected: reports Connected for the transfer of that kind; the port
//   stays open for the transfer.
//   OpenFailed: nothing is reported and no port is held.
//   NoGreeting, LineLost: reports NotConnected and closes the port.
// If anything throws while the port is held, the port is closed before the
// exception leaves. Blocking; call it from a worker thread in a window.
ConnectResult connectDevice(SerialLine& line, const std::filesystem::path& path, TransferKind kind,
                            LinkEvents& events);

} // namespace kestrix
