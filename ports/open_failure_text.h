#pragma once

#include "phrase.h"
#include "serial_line.h"

#include <string>
#include <vector>

namespace kestrix {

// The platforms whose users get advice of their own.
enum class Platform { Linux, Windows };

#ifdef _WIN32
inline constexpr Platform kThisPlatform = Platform::Windows;
#else
inline constexpr Platform kThisPlatform = Platform::Linux;
#endif

// What the system showed about a port that would not open, looked up when
// the message is made (findOpenFailureFindings).
struct OpenFailureFindings {
    // Not found, or an adapter not plugged in: the serial ports there are.
    // An ambiguous adapter: the ports it matches. Each "path  description".
    std::vector<std::string> ports;
    // Busy: the programs that hold the port, "minicom (process 4242)".
    std::vector<std::string> holders;
    // Busy: the programs that hold the other end of the pseudo-terminal that
    // the port is, "kestrix-sim (process 4243)"; they do not hold the port.
    std::vector<std::string> farEnds;
};

// The installer's message for a port that would not open. Its first line is
// "Cannot open serial port: Error <code> <system text>", the system text
// without its trailing blanks, line breaks and full stops. The next line names
// the port that was tried; then comes advice for the kind of error, as it
// applies on the platform: how to get access to the port, which program holds
// it (on Linux, where no program holds a busy port, that one which ended left
// it locked, and how to clear that), which ports there are instead, or that
// no adapter is plugged in. A network port's message is one line:
// "Cannot open network port <URL>: <what went wrong>".
std::string openFailureText(const PortError& error, Platform platform = kThisPlatform,
                            const OpenFailureFindings& findings = {});
// The same message a phrase a line, for the window to translate.
std::vector<Phrase> openFailureLines(const PortError& error, Platform platform = kThisPlatform,
                                     const OpenFailureFindings& findings = {});

} // namespace kestrix
