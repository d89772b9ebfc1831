#pragma once

#include "command_line.h"
#include "command_report.h"
#include "history_recording.h"
#include "progress_sink.h"
#include "serial_line.h"

#include <functional>

namespace kestrix::cli {

// The transfers, over the given port, and diff, which uses the port only
// when --port makes the device one of its sides. Each returns on complete success
// and throws CliFailure with its exit status otherwise; status texts and
// warnings go to the report, the table file of a load to its -o (standard
// output for "-") and the differences of a verify to standard output, or all
// of it into the report's JSON object. Every file to be written is checked
// before the port opens. The port is closed when they return. What the
// history records of them goes into notes as they run, even when they throw.
// Each transfer shows its progress in a sink that makeProgress makes for it.
void runLoad(const Request& request, SerialLine& port, CommandReport& report, ActionNotes& notes,
             const ProgressMaker& makeProgress);
void runSend(const Request& request, SerialLine& port, CommandReport& report, ActionNotes& notes,
             const ProgressMaker& makeProgress);
void runVerify(const Request& request, SerialLine& port, CommandReport& report, ActionNotes& notes,
               const ProgressMaker& makeProgress);
// runLoad, runSend or runVerify, as the request's command says.
void runTransfer(const Request& request, SerialLine& port, CommandReport& report,
                 ActionNotes& notes, const ProgressMaker& makeProgress);
void runDiff(const Request& request, SerialLine& port, CommandReport& report,
             const ProgressMaker& makeProgress);

// Runs a command's body and makes whatever it throws the report's failure:
// a CliFailure with its status, a bindings file that cannot be read or
// written as a file failure, anything else as unexpected.
void runReporting(CommandReport& report, const std::function<void()>& body);

} // namespace kestrix::cli
