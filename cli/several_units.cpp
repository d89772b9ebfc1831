#include "several_units.h"

#include "command_report.h"
#include "commands.h"
#include "exit_status.h"
#include "history_recording.h"
#include "path_text.h"
#include "stop_signals.h"
#include "unit_board.h"
#include "unit_file_name.h"

#include <cstdio>
#include <optional>
#include <thread>

namespace kestrix::cli {

namespace {

// Whether a stop came before a unit's end: decided once, at the first ask,
// for this unit alone. The program's stop is left unsettled, so that a stop
// that comes after one unit has ended still ends the others.
class UnitSettle {
public:
    bool operator()() {
        if (!settled_)
            settled_ = stopSignal() == 0;
        return *settled_;
    }

private:
    std::optional<bool> settled_;
};

// One unit: the request as it would be for its port alone, its line, and
// what it has to tell.
struct Unit {
    Unit(Request single, std::unique_ptr<SerialLine> unitLine, const OutputMode& mode)
        : request(std::move(single)), line(std::move(unitLine)),
          report(mode, [this] { return settle(); }) {}
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    Request request;
    std::unique_ptr<SerialLine> line;
    UnitSettle settle;
    CommandReport report;
    ActionNotes notes;
};

// The request of one unit: its port, and its own files in the folders that
// -o and --trace name.
Request unitRequest(const Request& request, const UnitPort& unit) {
    Request single = request;
    single.units = {unit};
    single.port = unit.port;
    single.portNumber = unit.portNumber;
    const std::string name = unitFileName(unit.given, unit.portNumber);
    if (request.command == Command::Load)
        single.output = request.output / (name + ".csv");
    if (!request.trace.empty())
        single.trace = request.trace / (name + ".trace");
    return single;
}

void runUnit(Unit& unit, UnitBoard& board, std::size_t number) {
    const ProgressMaker progress = [&board, number] { return board.progressOf(number); };
    runReporting(unit.report,
                 [&] { runTransfer(unit.request, *unit.line, unit.report, unit.notes, progress); });
    unit.report.ending(); // the unit's end, settled now against a stop to come
}

// Everything a unit has to tell once all are over; returns its exit status.
int tellUnit(Unit& unit, const std::string& label) {
    if (!unit.notes.action.empty())
        recordTransfer(unit.notes, unit.report);
    const OutputMode& mode = unit.report.mode();
    const CommandReport::Ending ending = unit.report.ending();
    const std::string told = "kestrix-cli: " + label + ": ";
    if (!mode.quiet)
        for (const std::string& warning : unit.report.warnings())
            std::fputs(prefixedLines(told + "warning: ", warning).c_str(), stderr);
    for (const std::string& line : unit.report.heldLines())
        std::fputs(prefixedLines(label + ": ", line).c_str(), stdout);
    if (ending.exitStatus != 0)
        std::fputs(prefixedLines(told, ending.error).c_str(), stderr);
    else if (!mode.quiet)
        std::fprintf(stderr, "%ssuccess\n", told.c_str());
    if (mode.json)
        std::printf("%s\n", unit.report.jsonText(ending).c_str());
    std::fflush(stdout);
    return ending.exitStatus;
}

} // namespace

std::string unitLabel(const UnitPort& unit) {
    return unit.portNumber ? "Com " + std::to_string(*unit.portNumber) : unit.given;
}

int runSeveralUnits(const Request& request, const LineMaker& makeLine) {
    OutputMode mode = request.mode;
    mode.held = true;
    std::vector<std::string> labels;
    std::vector<std::unique_ptr<Unit>> units;
    for (const UnitPort& port : request.units) {
        labels.push_back(unitLabel(port));
        units.push_back(std::make_unique<Unit>(unitRequest(request, port), makeLine(), mode));
        units.back()->report.setCommand(request.commandName);
    }
    UnitBoard board(mode.quiet ? nullptr : stderr, labels);
    {
        std::vector<std::jthread> threads;
        for (std::size_t number = 0; number < units.size(); ++number)
            threads.emplace_back(runUnit, std::ref(*units[number]), std::ref(board), number);
    } // every unit is over: each thread has joined
    int worst = 0;
    for (std::size_t number = 0; number < units.size(); ++number)
        worst = worseExitStatus(worst, tellUnit(*units[number], labels[number]));
    return worst;
}

} // namespace kestrix::cli
