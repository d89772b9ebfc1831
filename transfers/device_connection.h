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

// Before the first wake-up the line must have been quiet this long: what still
// arrives then is the rest of an earlier transfer that was cut short (a device
// goes on with a download for seconds after its reader has gone), which would
// be taken for the greeting. The device needs that much quiet before a CR
// anyway, so on a quiet line the drain costs the connection nothing.
inline constexpr std::chrono::milliseconds kQuietBeforeWakeUp = kWakeUpPause;
// How long a line that keeps delivering is drained before the connection
// gives up on it: longer than the rest of a whole download takes at 9600 baud
// (some 16 s), the most a device sends unasked.
inline constexpr std::chrono::seconds kLongestDrain{20};
// The bytes taken from the line at once while it is drained.
inline constexpr std::size_t kDrainChunk = 256;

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
// queues, reports Connecting, drains the line and wakes the device.
//
// The drain reads and drops whatever the line still delivers until it has
// been quiet for kQuietBeforeWakeUp, and reports LineDrained when it dropped
// anything (unless the line was lost meanwhile); a line that has not fallen
// quiet within kLongestDrain is given up as busy, without a wake-up. Then, up
// to kWakeUpAttempts times: write kWakeUpByte, read kGreetingLength bytes. The
// second attempt follows the first after a pause of kWakeUpPause, without
// clearing the queues, so it reads what was left of a late or long reply.
//   Connected: reports Connected for the transfer of that kind; the port
//   stays open for the transfer.
//   OpenFailed: nothing is reported and no port is held.
//   NoGreeting, LineLost, LineBusy: reports NotConnected and closes the port.
// If anything throws while the port is held, the port is closed before the
// exception leaves. Blocking; call it from a worker thread in a window.
ConnectResult connectDevice(SerialLine& line, const std::filesystem::path& path, TransferKind kind,
                            LinkEvents& events);

} // namespace kestrix
