#pragma once

#include <optional>
#include <string_view>

namespace kestrix {

// How an action ended: one of these for every load, send, verify, open and
// save, from the window and from kestrix-cli alike, and for every other
// command of kestrix-cli. Its word is what the history's records and
// kestrix-cli's JSON carry; its exit status is kestrix-cli's.
enum class Outcome {
    Success,    // everything asked for was done
    Unexpected, // a failure no other outcome covers, such as running out of memory
    Usage,      // the command line is wrong
    Port,       // the port would not open, or the device did not greet
    Device,     // the load failed, or the device rejected a record
    Data,       // verify found differences, or a record would carry a control byte
    File,       // a file cannot be read or written, or is no valid table file
    Stopped,    // a stop signal (Ctrl+C) ended it
};

// The outcome's word: success, unexpected, usage, port, device, data, file,
// stopped.
std::string_view outcomeWord(Outcome outcome);

// The outcome a word names; none for a word that names none (a record
// written by a later version, or changed by hand).
std::optional<Outcome> outcomeOfWord(std::string_view word);

// What a program ended by a stop signal returns, as a shell reports it: 128
// plus the signal's number (130 for SIGINT, 143 for SIGTERM).
constexpr int stoppedExitStatus(int signal) {
    return 128 + signal;
}

// kestrix-cli's exit status for an outcome. A stop's status names its signal
// (stoppedExitStatus); Stopped alone, without one, gives the first of them.
constexpr int exitStatusOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Success:
        return 0;
    case Outcome::Unexpected:
        return 1;
    case Outcome::Usage:
        return 2;
    case Outcome::Port:
        return 3;
    case Outcome::Device:
        return 4;
    case Outcome::Data:
        return 5;
    case Outcome::File:
        return 6;
    case Outcome::Stopped:
        return stoppedExitStatus(0);
    }
    return 1;
}

} // namespace kestrix
