/*
 * Takes one command line from parsing to exit status. A request for several ports goes to
 * runSeveralUnits when a line maker is given; any other is dispatched by runRequest inside
 * runReporting, with a CommandReport gathering its outcome. A transfer leaves its ActionNotes
 * behind, and these go into the history before the report is finished and yields the exit status.
 */
#include "run_cli.h"

#include "command_line.h"
#include "command_report.h"
#include "commands.h"
#include "exit_status.h"
#include "history_command.h"
#include "kestrix_version.h"
#include "port_commands.h"
#include "progress_report.h"
#include "report_command.h"
#include "several_units.h"

#include <cstdio>
#include <memory>

namespace kestrix::cli {

namespace {

// The progress of a single transfer, on standard error unless quiet.
ProgressMaker standardProgress(const CommandReport& report) {
    std::FILE* const out = report.mode().quiet ? nullptr : stderr;
    // out is captured by value, so the maker does not refer back to report; each call makes a new
    // ProgressReport.
    return [out] { return std::make_unique<ProgressReport>(out); };
}

void runRequest(const Request& request, SerialLine& port, CommandReport& report, ActionNotes& notes,
                const ReportWriter& reportWriter) {
    const ProgressMaker progress = standardProgress(report);
    switch (request.command) {
    case Command::Help:
        std::fputs(request.helpText.c_str(), stdout);
        return;
    case Command::Version:
        std::fputs(kestrix::versionText("kestrix-cli").c_str(), stdout);
        return;
    case Command::Load:
    case Command::Send:
    case Command::Verify:
        return runTransfer(request, port, report, notes, progress);
    case Command::Diff:
        return runDiff(request, port, report, progress);
    case Command::History:
        return printHistory(request, report);
    case Command::Report:
        return runReport(request, report, reportWriter);
    case Command::Ports:
        return listPorts(report);
    case Command::Bind:
        // binding is dereferenced unchecked: a Bind request must arrive here with it set.
        return bindComNumber(request.comNumber, *request.binding, report);
    case Command::Unbind:
        return unbindComNumber(request.comNumber, report);
    }
}

// Help and the version are texts of their own, never a JSON object.
bool reportsOutcome(Command command) {
    return command != Command::Help && command != Command::Version;
}

} // namespace

int runKestrixCli(const std::vector<std::string>& arguments, SerialLine& port,
                  const ReportWriter& reportWriter, const LineMaker& unitLines) {
    Request request;
    try {
        request = parseCommandLine(arguments);
    } catch (const CliFailure& failure) {
        // Parsing threw, so request holds no usable mode; whether to answer in JSON is read from
        // the raw arguments instead.
        CommandReport report(OutputMode{.quiet = false, .json = asksForJson(arguments)});
        report.fail(failure.outcome(), failure.what());
        return report.finish();
    }
    if (request.units.size() > 1 && unitLines)
        return runSeveralUnits(request, unitLines);
    CommandReport report(reportsOutcome(request.command) ? request.mode : OutputMode{});
    report.setCommand(request.commandName);
    // Declared outside the lambda, so that what a transfer noted is still there for the history
    // when runRequest throws.
    ActionNotes notes;
    runReporting(report, [&] {
        // Thrown inside runReporting, so that it is told the way a command's own failure is.
        if (request.units.size() > 1)
            throw CliFailure(Outcome::Unexpected, "several ports need a line for each");
        runRequest(request, port, report, notes, reportWriter);
    });
    // A transfer that got as far as its action is recorded, whatever its end.
    if (!notes.action.empty())
        recordTransfer(notes, report);
    return report.finish();
}

} // namespace kestrix::cli
