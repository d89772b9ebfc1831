#pragma once

#include "serial_line.h"

#include <string>

namespace kestrix {

// The platforms whose users get advice of their own.
enum class Platform { Linux, Windows };

#ifdef _WIN32
inline constexpr Platform kThisPlatform = Platform::Windows;
#else
inline constexpr Platform kThisPlatform = Platform::Linux;
#endif

// The installer's message for a port that would not open. Its first line is
// "Cannot open serial port: Error <code> <system text>", the system text
// without its trailing blanks, line breaks and full stops. The next line names
// the port that was tried; then comes advice for the kind of error, as it
// applies on the platform: how to get access to the port, or what may hold it.
std::string openFailureText(const PortError& error, Platform platform = kThisPlatform);

} // namespace kestrix
