#pragma once

#include "open_failure_text.h"
#include "port_discovery.h"

#include <string>
#include <vector>

namespace kestrix {

// Looks at the system now for what helps with error: the programs that hold
// a busy port; the serial ports present when the port or the adapter is not
// there; the ports an ambiguous adapter matches.
OpenFailureFindings findOpenFailureFindings(const PortError& error);

// The message for error with those findings, as the window and the command
// line both show it.
std::string explainOpenFailure(const PortError& error);
// The same message a phrase a line, for the window to translate.
std::vector<Phrase> openFailureExplanation(const PortError& error);

// "/dev/serial/by-id/usb-FTDI_...  FTDI FT232R USB UART, usb:0403:6001:A12":
// the path to use for each port, and what it is.
std::vector<std::string> portSummaries(const std::vector<DetectedPort>& ports);

} // namespace kestrix
