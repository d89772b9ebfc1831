#pragma once

#include "command_line.h"
#include "command_report.h"
#include "history_recording.h"
#include "serial_line.h"

namespace kestrix::cli {

// The transfers, over the given port, and diff, which uses the port only
// when --port makes the device one of its sides. Each returns on complete success
// and throws CliFailure with its exit status otherwise; status texts and
// warnings go to the report, the table file of a load to its -o (standard
// output for "-") and the differences of a verify to standard output, or all
// of it into the report's JSON object. Every file to be written is checked
// before the port opens. The port is closed when they return. What the
// history records of them goes into notes as they run, even when they throw.
void runLoad(const Request& request, SerialLine& port, CommandReport& report, TransferNotes& notes);
void runSend(const Request& request, SerialLine& port, CommandReport& report, TransferNotes& notes);
void runVerify(const Request& request, SerialLine& port, CommandReport& report,
               TransferNotes& notes);
void runDiff(const Request& request, SerialLine& port, CommandReport& report);

} // namespace kestrix::cli
