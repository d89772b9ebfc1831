#pragma once

#include "command_line.h"
#include "command_report.h"

namespace kestrix::cli {

// kestrix-cli history: the records the request's filter takes, printed on
// standard output as it asks while the history is read; each line of the
// history that holds no record is a warning. A stop signal ends the reading
// where it stands. Throws CliFailure with Outcome::File when the history
// is there but cannot be read.
void printHistory(const Request& request, CommandReport& report);

} // namespace kestrix::cli
