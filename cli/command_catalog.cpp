/*
 * Holds the wording of the command line's help and the catalog it is printed from: for each
 * command its name, usage, description and options. Small functions each build one option, and the
 * per-command lists are put together from them, so that an option shared by several commands reads
 * the same in all of them. The catalog is built once, on the first call of commandCatalog();
 * findCommand() hands out pointers into it, and commandHelp() turns one entry into text.
 * overallHelp() needs no catalog: its list of commands is written out by hand, so a new command
 * has to be added in both places.
 */
#include "command_catalog.h"

#include "serial_line.h"

#include <algorithm>
#include <span>

namespace kestrix::cli {

namespace {

// Put in front of the first usage line only. The second usage lines in the catalog and the running
// texts spell the name themselves, so a change here has to be made there too.
constexpr std::string_view kProgram = "kestrix-cli";

// Closes both overallHelp() and commandHelp(). The statuses are typed out, not taken from the code
// that returns them, so a changed status needs a change here as well.
constexpr std::string_view kExitStatusHelp =
    "Exit status:\n"
    "  0  complete success\n"
    "  1  an unexpected failure, told on standard error\n"
    "  2  usage: the command line is wrong\n"
    "  3  port: the port would not open, the device did not greet, or the line\n"
    "     never fell quiet for the wake-up\n"
    "  4  device: the load failed, or the device rejected a record\n"
    "  5  data: verify or diff found differences, or a record would carry a\n"
    "     control byte\n"
    "  6  file: a file cannot be read or written, or is no valid table file;\n"
    "     an -o or --trace that cannot be written is refused before the port\n"
    "     opens; the bindings file cannot be read or written; the history\n"
    "     cannot be read. A trace or a history record that fails to be written\n"
    "     after the transfer is a warning, and the status is the transfer's.\n"
    "  130, 143  on Linux: stopped by SIGINT (Ctrl+C) or SIGTERM; the port is released,\n"
    "     and the JSON object's outcome is \"stopped\". A stop before the table\n"
    "     file is in place keeps the old one; a stop after it changes nothing.\n"
    "With several --port, the status is the worst of the units', worst first:\n"
    "130 or 143 (stopped), 1, 4 (a transfer broken off: a unit maybe half-\n"
    "programmed), 3 (a unit never reached, left as it was), 6, 5, 0.\n";

// What load, send and verify do with --port given more than once.
constexpr std::string_view kSeveralUnitsHelp =
    "Several units: --port given more than once programs every unit at once,\n"
    "each on its own port, and a unit that fails never stops the others. The\n"
    "progress shows one line for each unit, named by its port (Com N for a Com\n"
    "number). When all are over, each unit has a result line on standard error,\n"
    "\"kestrix-cli: PORT: success\" or its failure, and with --json its JSON\n"
    "object on a line of standard output, in the order of the ports; verify's\n"
    "differences are printed after \"PORT: \". Each unit has its record in the\n"
    "history. load -o DIR/ writes each unit's table into the folder DIR, named\n"
    "after its port with each run of other characters than letters, digits, '.',\n"
    "'-' and '_' made one '_' (Com N as com-N, rfc2217://host:4001 as\n"
    "rfc2217_host_4001.csv); --trace DIR/ does the same with .trace. -i takes a\n"
    "file, not standard input. Ctrl+C stops every unit and writes no file.\n";

// Built from the two constants, so that the general help, the --port description and the texts of
// ports bind and unbind stay in step when the range changes.
std::string comNumberRange() {
    return std::to_string(kFirstComNumber) + " to " + std::to_string(kLastComNumber);
}

// The text ends with an empty line because overallHelp() appends the exit statuses directly after
// it.
std::string overallUsage() {
    return "Usage: kestrix-cli load|send|verify --port N|PATH [--port N|PATH]... [OPTION]...\n"
           "       kestrix-cli diff A B | --port N|PATH B [OPTION]...\n"
           "       kestrix-cli ports [bind N PATH|usb:VID:PID[:SERIAL] | unbind N] [OPTION]...\n"
           "       kestrix-cli history [OPTION]...\n"
           "       kestrix-cli report -i FILE -o REPORT.pdf [OPTION]...\n"
           "Programs the paging base unit over its serial line.\n"
           "\n"
           "Commands:\n"
           "  load         read the device's whole programming into a table file\n"
           "  send         write a table file to the device\n"
           "  verify       compare the device with a table file as a send would leave it\n"
           "  diff         compare two table files, or the device with one\n"
           "  ports        list the serial ports and the Com numbers that open them\n"
           "  ports bind   bind a Com number to a port or an adapter\n"
           "  ports unbind give a Com number back to its default\n"
           "  history      print the record of every load, send, verify, open and save\n"
           "  report       write a table's commissioning report as a PDF\n"
           "\n"
           "kestrix-cli COMMAND --help tells more about each command, its options\n"
           "(--quiet and --json on every command) and its arguments;\n"
           "kestrix-cli --version prints the version.\n"
           "Status texts go to standard error, with a progress bar on a terminal.\n"
           "A Com number N is " +
           comNumberRange() +
           ". A port may also be a serial port on the network, by its URL:\n"
           "rfc2217://HOST:PORT (a port server that sets the line, RFC 2217) or\n"
           "socket://HOST:PORT (raw TCP, the line set at the server); HOST is a name,\n"
           "an IPv4 address or [IPv6], PORT 1 to 65535. ports bind takes a URL too.\n"
           "load, send and verify take --port more than once to program several\n"
           "units at once, each on its own port.\n\n";
}

// What load, send and verify have in common; only the option for the table file differs, output
// for load and input for the other two. The order here is the order in the help, and loadOptions()
// counts on the file option being third.
std::vector<OptionInfo> transferOptions(OptionInfo fileOption) {
    return {helpOption(),  unitsPortOption(), std::move(fileOption),
            traceOption(), quietOption(),     jsonOption()};
}

std::vector<OptionInfo> loadOptions() {
    std::vector<OptionInfo> options = transferOptions(outputOption());
    // Position 3 is just after help, port and output, so the help lists --site and --unit beside
    // the file they label and before --trace. An option added ahead of the file option in
    // transferOptions() would shift this place.
    options.insert(options.begin() + 3, {siteOption(), unitOption()});
    return options;
}

// The port is optional: without it, both sides are files.
std::vector<OptionInfo> diffOptions() {
    // Takes portOption() and not unitsPortOption(), whose description points to a section on
    // several units that commandHelp() does not print for diff.
    return {helpOption(), portOption(), traceOption(), quietOption(), jsonOption()};
}

// Words its own --output, --site and --unit instead of using the shared functions: here the output
// is a PDF, and the two labels fall back to those in the table file. An empty first member means
// that the option has no short name.
std::vector<OptionInfo> reportOptions() {
    return {helpOption(),
            inputOption(),
            {"o", "output", "FILE", "Write the report, a PDF, here."},
            {"", "site", "TEXT", "The site's name; the table file's site label by default."},
            {"", "unit", "TEXT", "The unit's name; the table file's unit label by default."},
            {"", "technician", "TEXT",
             "The technician's name; KESTRIX_TECHNICIAN in the environment by default."},
            {"", "paper", "a4|letter", "The paper to lay the report out on; A4 by default."},
            quietOption(),
            jsonOption()};
}

// Shared by ports, ports bind and ports unbind; what bind and unbind work on comes as plain
// arguments, not as options.
std::vector<OptionInfo> portsOptions() {
    return {helpOption(), quietOption(), jsonOption()};
}

// The usage leaves out the program's name on its first line, as commandHelp() puts it there; a
// second form on a new line brings its own, indented by seven blanks to stand under the first,
// after "Usage: ". Descriptions are printed as they are, so their line breaks are set by hand,
// unlike those of options. Only the entries of ports bind and ports unbind end with a number, 2
// and 1, which matches the arguments in their usage: N with a path or adapter, and N alone.
std::vector<CommandInfo> makeCatalog() {
    const std::string range = comNumberRange();
    return {
        {Command::Load, "load",
         "load --port N|PATH [-o FILE|-] [--site TEXT] [--unit TEXT] [--trace FILE]\n"
         "       kestrix-cli load --port N|PATH --port N|PATH... -o DIR/ [--trace DIR/]",
         "Reads the device's whole programming and writes it as a table file,\n"
         "or prints it on standard output with -o - or without -o, once the\n"
         "load is complete. The file is replaced whole or not at all: when it\n"
         "cannot be written, the old one stays as it was. With --json the JSON\n"
         "object takes standard output, so the table needs -o FILE. --site and\n"
         "--unit name the site and the unit in the file and the history.",
         loadOptions()},
        {Command::Send, "send",
         "send --port N|PATH [--port N|PATH]... -i FILE|- [--trace FILE|DIR/]",
         "Writes the table file to the device. An invalid file, or a control\n"
         "byte in a text, capcode or ID that would go out, is refused before the\n"
         "port is opened. A value that the line carries as something else (a\n"
         "capcode of -1, an ID beyond 16777215, ...) is sent with a warning that\n"
         "says what goes out.",
         transferOptions(inputOption())},
        {Command::Verify, "verify",
         "verify --port N|PATH [--port N|PATH]... -i FILE|- [--trace FILE|DIR/]",
         "Loads the device and compares it with the table file as the device\n"
         "would hold it after a send; prints every index and field that differs.",
         transferOptions(inputOption())},
        {Command::Diff, "diff",
         "diff A B [OPTION]...\n"
         "       kestrix-cli diff --port N|PATH B [--trace FILE] [OPTION]...",
         "Compares two device images and prints one line for each field that\n"
         "differs, named as verify names it, with A's value and then B's. A and B\n"
         "are table files; a backup of a load is one, and - reads one of them from\n"
         "standard input. With --port the device is A, loaded as load loads it,\n"
         "and B the one file. The images are compared as they are: verify compares\n"
         "the device with a file as a send would leave it. The status is 0 when\n"
         "they are the same, 5 when they differ.",
         diffOptions()},
        {Command::Ports, "ports", "ports [OPTION]...",
         "Lists the serial ports present: the device, the USB identity, the\n"
         "product, the path to open it by that survives replugging, and the Com\n"
         "numbers that open it; then the bindings of the ports folder, each\n"
         "marked when the path it leads to is missing.",
         portsOptions()},
        {Command::Bind, "ports bind", "ports bind N PATH|usb:VID:PID[:SERIAL] [OPTION]...",
         "Makes Com number N (" + range +
             ") open PATH, or the USB adapter with that vendor\n"
             "and product ID (and serial number), looked up each time the port opens.\n"
             "A PATH that does not exist or is no character device is bound with a\n"
             "warning, so that an adapter can be bound before it is plugged in.\n"
             "On Windows a PATH such as COM19 is that port, \\\\.\\COM19.\n"
             "PATH may be a network port's URL, rfc2217://HOST:PORT or\n"
             "socket://HOST:PORT: Com number N then opens that port server's line.",
         portsOptions(), 2},
        {Command::Unbind, "ports unbind", "ports unbind N [OPTION]...",
         "Gives Com number N (" + range + ") back to its default, " +
             std::string(kSystemPortPattern) + ".",
         portsOptions(), 1},
        {Command::History, "history",
         "history [--since DATE] [--until DATE] [--port N|PATH] [--unit TEXT]\n"
         "                   [--action ACTION] [--csv | --json]",
         "Prints the records of the programming history, oldest first: every\n"
         "load, send and verify of kestrix-cli. A readable table by default; --csv\n"
         "prints every member of each record as CSV, --json each record as the\n"
         "JSON object the history holds, one a line. A damaged line of the\n"
         "history (a write that was cut short) is skipped with a warning.",
         historyOptions()},
        {Command::Report, "report",
         "report -i FILE|- -o REPORT.pdf [--site TEXT] [--unit TEXT] [--technician TEXT]\n"
         "                  [--paper a4|letter]",
         "Writes the commissioning report of a table file as a PDF: the site, the\n"
         "unit, the technician, the date, the port and adapter of the unit's last\n"
         "transfer, the global settings, every entry in use, the changes of the\n"
         "last send to the unit and the last verify's result (from the history),\n"
         "the SHA-256 of the programming as the history keeps it, and lines to\n"
         "sign. The unit is found in the history by its site and unit labels, or\n"
         "by its programming when it has no unit label. An -o that cannot be\n"
         "written is refused first; the report is written whole or not at all.",
         reportOptions()},
    };
}

// The widest line of a command's help; an option's description is wrapped at
// blanks to stay within it.
constexpr std::size_t kHelpWidth = 79;
// Indent and gap both count towards kHelpWidth: optionsHelp() takes them off before it wraps, so a
// wider one leaves less room for the descriptions.
constexpr std::string_view kHelpIndent = "  ";
constexpr std::string_view kHelpColumnGap = "  ";

// "-p, --port <N|PATH>"
std::string helpNames(const OptionInfo& option) {
    // An option without a short name starts directly with its long one, and one without a value
    // ends after it: --json gives "--json", and --quiet gives "-q, --quiet".
    std::string names;
    if (!option.shortName.empty())
        names += "-" + option.shortName + ", ";
    names += "--" + option.longName;
    if (!option.valueName.empty())
        names += " <" + option.valueName + ">";
    return names;
}

// The words of text on lines of at most width characters.
std::vector<std::string> wrappedLines(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        // At the last word no blank is found, and substr() with npos as its length takes all that
        // is left.
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // The end has to be tested for: npos + 1 wraps round to 0, so substr() would return the
        // whole text again and the loop would never end.
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // The 1 is the blank before the word. With a width of 10, "Show this help." breaks after
        // "Show this": 9 + 1 + 5 is 15, too wide. The test for an empty line keeps a word longer
        // than the width from pushing an empty line first; such a word gets a line of its own,
        // which then exceeds the width.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        // Two blanks in a row yield an empty word, so inside a line both are kept, while at the
        // start of a line they vanish.
        if (!line.empty())
            line += ' ';
        line += word;
    }
    // The last line never meets a word that pushes it out, so it is added here. An empty text
    // gives no lines at all, and optionsHelp() would then leave the option out, names included.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// "Options:", then each option's names in a column as wide as the widest,
// with its description beside them.
std::string optionsHelp(std::span<const OptionInfo> options) {
    std::size_t column = 0;
    for (const OptionInfo& option : options)
        column = std::max(column, helpNames(option).size());
    // For load the widest names are "-p, --port <N|PATH>" with 19 characters, which leaves 79 - 2
    // - 19 - 2 = 56 for the description. The sizes are unsigned, so names wider than 75 characters
    // would wrap this round to a huge width, and nothing would be broken into lines.
    const std::size_t descriptionWidth =
        kHelpWidth - kHelpIndent.size() - column - kHelpColumnGap.size();
    std::string help = "Options:\n";
    for (const OptionInfo& option : options) {
        std::string names = helpNames(option);
        for (const std::string& line : wrappedLines(option.description, descriptionWidth)) {
            // Only ever pads, since no names are longer than the column.
            names.resize(column, ' ');
            help += std::string(kHelpIndent) + names + std::string(kHelpColumnGap) + line + "\n";
            // From the second line of a description on, names is empty, and the resize above turns
            // it into a column of blanks, so that the text stays aligned.
            names.clear();
        }
    }
    return help;
}

} // namespace

// The members are the short name, the long name, the name of the value and the description. An
// empty value name marks an option that takes no value.
OptionInfo helpOption() {
    return {"h", "help", "", "Show this help."};
}

// The description is one run of text without line breaks: wrappedLines() splits at blanks only and
// would count a line break as part of a word.
OptionInfo portOption() {
    return {"p", "port", "N|PATH",
            "The serial port: a Com number " + comNumberRange() +
                " (as in the window, bound in the ports folder or " +
                std::string(kSystemPortPattern) +
                "), a device path, or a network port: rfc2217://HOST:PORT or socket://HOST:PORT."};
}

// Extends portOption() instead of repeating it, so that the two descriptions of a port cannot
// drift apart. The added text refers to a section that commandHelp() prints for load, send and
// verify, the commands that get this option through transferOptions().
OptionInfo unitsPortOption() {
    OptionInfo option = portOption();
    option.description +=
        " Given more than once, every unit is programmed at once, each on its own port: see "
        "Several units below.";
    // Set for this option alone; the others built here leave the member at its default.
    option.repeatable = true;
    return option;
}

OptionInfo inputOption() {
    return {"i", "input", "FILE", "The table file to use; - reads it from standard input."};
}

// Used by load; report describes its own --output, as it writes a PDF.
OptionInfo outputOption() {
    return {"o", "output", "FILE",
            "Write the table file here; - prints it on standard output, as does no -o."};
}

OptionInfo siteOption() {
    return {"", "site", "TEXT", "The site's name, kept in the table file and the history."};
}

OptionInfo unitOption() {
    return {"", "unit", "TEXT", "The unit's name, kept in the table file and the history."};
}

OptionInfo traceOption() {
    return {"", "trace", "FILE", "Record every byte on the line into FILE."};
}

OptionInfo quietOption() {
    return {"q", "quiet", "",
            "Print nothing on standard error but the failure that ends the command: no "
            "status texts, progress bar or warnings."};
}

// Speaks of one object when the command ends. history prints one for each record, so
// historyOptions() has its own wording for --json.
OptionInfo jsonOption() {
    return {"", "json", "",
            "When the command ends, print one JSON object on a line of standard output: "
            "command, outcome, exit_status, error, the counts, warnings, and the "
            "differences of verify and diff or the ports and bindings of ports."};
}

// --port, --unit and --action choose among records here, and no port is described as being opened,
// so --port and --unit are worded apart from portOption() and unitOption().
std::vector<OptionInfo> historyOptions() {
    return {helpOption(),
            {"", "since", "DATE",
             "Only records from DATE on: YYYY-MM-DD, optionally with a time THH:MM[:SS], in "
             "local time unless Z or an offset +HH:MM follows."},
            {"", "until", "DATE",
             "Only records before DATE; a date alone takes in the whole of that day."},
            {"p", "port", "N|PATH", "Only records of the port with that Com number or path."},
            {"", "unit", "TEXT", "Only records whose unit label holds TEXT, in any case."},
            {"", "action", "ACTION", "Only records of load, send, verify, open or save."},
            {"", "csv", "", "Print CSV (RFC 4180), guarded against spreadsheet formulas."},
            {"", "json", "", "Print each record as its JSON object, one a line (JSON Lines)."},
            quietOption()};
}

// Built on the first call, which the language makes safe even when several threads arrive at once.
// The vector is const and never grows, so references and pointers to its entries hold until the
// program's static objects are destroyed.
const std::vector<CommandInfo>& commandCatalog() {
    static const std::vector<CommandInfo> catalog = makeCatalog();
    return catalog;
}

// Matches the whole name, case included. The two-word commands are one name with a single blank:
// "ports bind" finds its entry, "bind" alone finds nothing, and "ports" finds only the listing. An
// unknown name gives null, which the caller has to check for.
const CommandInfo* findCommand(std::string_view name) {
    for (const CommandInfo& info : commandCatalog())
        if (name == info.name)
            return &info;
    return nullptr;
}

std::string overallHelp() {
    return overallUsage() + std::string(kExitStatusHelp);
}

std::string commandHelp(const CommandInfo& info) {
    // Has to name the same commands that use transferOptions(), since their --port description
    // sends the reader to the section added here.
    const bool takesUnits = info.command == Command::Load || info.command == Command::Send ||
                            info.command == Command::Verify;
    // kSeveralUnitsHelp ends its last line itself, so the extra line break makes the empty line
    // before the exit statuses; for other commands the one after the options does.
    return "Usage: " + std::string(kProgram) + " " + std::string(info.usage) + "\n" +
           info.description + "\n\n" + optionsHelp(info.options) + "\n" +
           (takesUnits ? std::string(kSeveralUnitsHelp) + "\n" : std::string()) +
           std::string(kExitStatusHelp);
}

} // namespace kestrix::cli
