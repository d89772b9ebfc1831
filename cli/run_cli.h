#pragma once

#include "report_command.h"

#include <string>
#include <vector>

namespace kestrix {
class SerialLine;
}

namespace kestrix::cli {

// Runs kestrix-cli with its arguments (the program's name first, each in
// UTF-8) over the given port: help and results on standard output, status
// texts and failures on standard error. report writes its PDF with
// reportWriter, and refuses to without one. Returns the exit status.
int runKestrixCli(const std::vector<std::string>& arguments, SerialLine& port,
                  const ReportWriter& reportWriter = {});

} // namespace kestrix::cli
