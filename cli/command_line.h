#pragma once

#include "command_report.h"
#include "port_bindings.h"
#include "table_labels.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::cli {

enum class Command {
    Help,
    Version,
    Load,
    Send,
    Verify,
    Diff,
    Ports,
    Bind,
    Unbind,
    History,
    Report
};

// How history prints the records.
enum class HistoryFormat { Table, Csv, JsonLines };

// "-" for -i and -o: the table file comes from standard input or goes to
// standard output.
inline constexpr std::string_view kStandardStream = "-";

// A unit that a --port of load, send or verify names: the port as given (a
// URL as the network line writes it, its scheme in small letters), as a path
// (a device path or a URL) and, where it is one, as a Com number.
struct UnitPort {
    std::string given;
    std::filesystem::path port;
    std::optional<int> portNumber;
};

// What the command line asks for. Help carries the text to print.
struct Request {
    Command command = Command::Help;
    std::string commandName; // "load", "ports bind", ...
    std::string helpText;
    OutputMode mode;
    std::filesystem::path port;    // --port as given: a device path, or a Com number
    std::optional<int> portNumber; // --port as a Com number, when it is one
    std::filesystem::path input;   // send and verify: the table file, or "-"
    std::filesystem::path output;  // load: the table file, or "-"
    std::filesystem::path trace;   // the trace file, empty for none
    // load, send and verify: every --port, in order. port and portNumber are
    // the first's. With several, output (of load) and trace name folders
    // that take one file for each unit (unitFileName).
    std::vector<UnitPort> units;
    TableLabels labels;                 // load: --site and --unit
    int comNumber = 0;                  // bind and unbind: the Com number
    std::optional<PortBinding> binding; // bind: what the number is bound to
    // history: the records to print, from --since, --until (as UTC), --port,
    // --unit and --action, and how.
    std::string since;
    std::string until;
    std::string unitText;
    std::string action;
    HistoryFormat historyFormat = HistoryFormat::Table;
    // diff: A and B, or B alone when --port makes the device A (port is empty
    // for two files); "-" for one of them.
    std::vector<std::filesystem::path> files;
    // report: --site, --unit and --technician as given (nothing when not),
    // and the paper.
    std::optional<std::string> site;
    std::optional<std::string> unit;
    std::optional<std::string> technician;
    bool letterPaper = false;
};

// Reads the arguments, the program's name first, each in UTF-8. Throws
// CliFailure with Outcome::Usage when they are wrong; the message ends by
// naming the help to read.
Request parseCommandLine(const std::vector<std::string>& arguments);

// Whether the arguments ask for JSON, looked at on their own so that a
// command line that cannot be parsed is still reported as asked.
bool asksForJson(const std::vector<std::string>& arguments);

// The Com number that a --port or ports argument names: a whole number from
// kFirstComNumber to kLastComNumber; nothing when the argument is no whole
// number. Throws CliFailure with Outcome::Usage for a number out of range.
std::optional<int> comNumberOf(const std::string& argument, const std::string& command);

} // namespace kestrix::cli
