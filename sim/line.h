#pragma once

#include "options.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kestrix::sim {

// The device's end of the serial line, one implementation per platform: on
// POSIX systems the master side of a new pseudo-terminal, or with --port an
// existing terminal device; on Windows the COM port of --port. Every received
// byte is appended to the log file, if one is given, before the device sees
// it. With pacing, bytes take as long as at 9600 baud both ways: a reply
// waits until the bytes before it would have arrived.
class Line {
public:
    enum class Event {
        Received,    // bytes arrived
        HungUp,      // no program holds the other side (a pseudo-terminal's only)
        Interrupted, // a stop request arrived, or the wait ended without bytes
    };

    virtual ~Line() = default;

    // The path printed once the line is ready: the pseudo-terminal's slave
    // side, which the tool opens, or the port the device serves on.
    virtual const std::string& path() const = 0;

    // Waits for bytes until a stop request arrives; received bytes are
    // appended to received.
    virtual Event wait(std::vector<std::uint8_t>& received) = 0;

    // Sends the bytes; gives up on the rest when the tool stops reading, and
    // when paced also when a stop request is pending or (unless ignoreHangUp)
    // the tool hangs up.
    virtual void send(std::span<const std::uint8_t> bytes) = 0;
};

// Takes the stop requests from now on, so that they end the line's wait
// rather than the program: SIGINT, SIGTERM and SIGHUP on POSIX systems;
// Ctrl+C, Ctrl+Break and the closing of the console on Windows.
void takeStopRequests();

// The stop request that arrived, as its signal number (on Windows SIGINT for
// Ctrl+C and Ctrl+Break, SIGTERM for the console's closing), or 0.
int stopRequested();

// Opens the line that the options name, raw at 9600 baud 8N1. Throws an
// exception that names the line and the system's reason when the system
// refuses.
std::unique_ptr<Line> openLine(const Options& options);

} // namespace kestrix::sim
