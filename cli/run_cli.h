#pragma once

#include "report_command.h"
#include "several_units.h"

#include <string>
#include <vector>

namespace kestrix::cli {

// Runs kestrix-cli with its arguments (the program's name first, each in
// UTF-8) over the given port: help and results on standard output, status
// texts and failures on standard error. report writes its PDF with
// reportWriter, and refuses to without one. A load, send or verify on
// several ports runs them at once, each on a line that unitLines makes (see
// runSeveralUnits); without unitLines they end as an unexpected failure.
// Returns the exit status.
int runKestrixCli(const std::vector<std::string>& arguments, SerialLine& port,
                  const ReportWriter& reportWriter = {}, const LineMaker& unitLines = {});

} // namespace kestrix::cli
