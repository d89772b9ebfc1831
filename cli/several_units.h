#pragma once

#include "command_line.h"
#include "serial_line.h"

#include <functional>
#include <memory>

namespace kestrix::cli {

// Makes a line for one unit, whatever its port: each unit has its own.
using LineMaker = std::function<std::unique_ptr<SerialLine>()>;

// Runs a load, send or verify on every unit of the request at once, each in
// a thread of its own with its own line, report and history notes; a unit
// that fails never stops the others, and a stop signal ends them all. The
// progress shows one line for each unit (UnitBoard). When every unit is
// over, in the order of the ports: each unit's record goes into the history,
// its warnings and the lines of its result are told, prefixed with its port,
// then its result line on standard error ("kestrix-cli: PORT: success", or
// the failure as a single unit tells it; --quiet leaves only failures) and,
// with --json, its JSON object on a line of standard output. Returns the
// worst of the units' exit statuses (worseExitStatus).
int runSeveralUnits(const Request& request, const LineMaker& makeLine);

// How a unit is named in its progress and result lines: "Com N" for a Com
// number, else the port as given.
std::string unitLabel(const UnitPort& unit);

} // namespace kestrix::cli
