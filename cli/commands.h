#pragma once

#include "command_line.h"
#include "serial_line.h"

namespace kestrix::cli {

// The three commands, over the given port. Each returns on complete success
// and throws CliFailure with its exit status otherwise; status texts go to
// standard error, the table file of a load without -o and the differences of
// a verify to standard output. The port is closed when they return.
void runLoad(const Request& request, SerialLine& port);
void runSend(const Request& request, SerialLine& port);
void runVerify(const Request& request, SerialLine& port);

} // namespace kestrix::cli
