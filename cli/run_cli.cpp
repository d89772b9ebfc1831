#include "run_cli.h"

#include "command_line.h"
#include "command_report.h"
#include "commands.h"
#include "exit_status.h"
#include "history_command.h"
#include "kestrix_version.h"
#include "port_bindings.h"
#include "port_commands.h"
#include "report_command.h"

#include <cstdio>
#include <exception>

namespace kestrix::cli {

namespace {

void runRequest(const Request& request, SerialLine& port, CommandReport& report,
                TransferNotes& notes, const ReportWriter& reportWriter) {
    switch (request.command) {
    case Command::Help:
        std::fputs(request.helpText.c_str(), stdout);
        return;
    case Command::Version:
        std::fputs(kestrix::versionText("kestrix-cli").c_str(), stdout);
        return;
    case Command::Load:
        return runLoad(request, port, report, notes);
    case Command::Send:
        return runSend(request, port, report, notes);
    case Command::Verify:
        return runVerify(request, port, report, notes);
    case Command::Diff:
        return runDiff(request, port, report);
    case Command::History:
        return printHistory(request, report);
    case Command::Report:
        return runReport(request, report, reportWriter);
    case Command::Ports:
        return listPorts(report);
    case Command::Bind:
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
                  const ReportWriter& reportWriter) {
    Request request;
    try {
        request = parseCommandLine(arguments);
    } catch (const CliFailure& failure) {
        CommandReport report(OutputMode{.quiet = false, .json = asksForJson(arguments)});
        report.fail(failure.status(), failure.what());
        return report.finish();
    }
    CommandReport report(reportsOutcome(request.command) ? request.mode : OutputMode{});
    report.setCommand(request.commandName);
    TransferNotes notes;
    try {
        runRequest(request, port, report, notes, reportWriter);
    } catch (const CliFailure& failure) {
        report.fail(failure.status(), failure.what());
    } catch (const BindingError& failure) { // a settings file that cannot be read or written
        report.fail(ExitStatus::File, failure.what());
    } catch (const std::exception& failure) {
        report.fail(ExitStatus::Unexpected, failure.what());
    }
    // A transfer that got as far as its action is recorded, whatever its end.
    if (!notes.action.empty())
        recordTransfer(notes, report);
    return report.finish();
}

} // namespace kestrix::cli
