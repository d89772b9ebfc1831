#pragma once

#include "command_line.h"

namespace kestrix::cli {

// The three commands. Each returns on complete success and throws CliFailure
// with its exit status otherwise; status texts go to standard error, the
// table file of a load without -o and the differences of a verify to
// standard output.
void runLoad(const Request& request);
void runSend(const Request& request);
void runVerify(const Request& request);

} // namespace kestrix::cli
