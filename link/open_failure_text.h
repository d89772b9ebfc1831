#pragma once

#include "serial_port.h"

#include <string>

namespace kestrix {

// The installer's message for a port that would not open: "Cannot open serial
// port: Error <code> <system text>", the system text without its trailing
// blanks, line breaks and full stops. A permission error adds one sentence on
// how to get access to the port.
std::string openFailureText(const PortError& error);

} // namespace kestrix
