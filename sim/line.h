#pragma once

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrix::sim {

// The device's end of the serial line: the pseudo-terminal's master side.
// Every received byte is appended to the log file, if one is given, before
// the device sees it. With pacing, bytes take as long as at 9600 baud both
// ways: a reply waits until the bytes before it would have arrived.
class Line {
public:
    enum class Event {
        Received,    // bytes arrived
        HungUp,      // no program holds the slave side
        Interrupted, // a signal arrived
    };

    // Throws std::system_error when the log cannot be opened. With
    // ignoreHangUp, a paced reply goes on after the tool has closed its side.
    Line(int masterFd, bool pace, bool ignoreHangUp, const std::string& logPath);
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // Waits for bytes with waitMask as the signal mask, so that a blocked stop
    // signal ends the wait. Received bytes are appended to received. After a
    // hang-up it rests a moment first, since the master reports the hang-up
    // for as long as the slave stays closed.
    Event wait(std::vector<std::uint8_t>& received, const sigset_t& waitMask);

    // Sends the bytes; gives up on the rest when the tool stops reading, and
    // when paced also when a stop signal is pending or (unless ignoreHangUp)
    // the tool hangs up.
    void send(std::span<const std::uint8_t> bytes);

private:
    using Clock = std::chrono::steady_clock;

    void logReceived(std::span<const std::uint8_t> bytes);
    bool writeAll(std::span<const std::uint8_t> bytes);
    void sendPaced(std::span<const std::uint8_t> bytes);
    bool restIsUnwanted() const;

    int master_;
    bool pace_;
    bool ignoreHangUp_;
    int log_ = -1;
    bool hungUp_ = false;
    Clock::time_point receivedUntil_{};
};

} // namespace kestrix::sim
