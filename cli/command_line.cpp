#include "command_line.h"

#include "exit_status.h"
#include "number_text.h"
#include "open_failure_findings.h"
#include "port_resolution.h"
#include "serial_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <span>
#include <string_view>

namespace kestrix::cli {

namespace {

constexpr std::string_view kProgram = "kestrix-cli";

constexpr std::string_view kExitStatusHelp =
    "Exit status:\n"
    "  0  complete success\n"
    "  1  an unexpected failure, told on standard error\n"
    "  2  usage: the command line is wrong\n"
    "  3  port: the port would not open, or the device did not greet\n"
    "  4  device: the load failed, or the device rejected a record\n"
    "  5  data: verify found differences, a setting is no integer, or a\n"
    "     record would carry a control byte\n"
    "  6  file: a file cannot be read or written, or is no valid table file\n"
    "  130, 143  on Linux: stopped by SIGINT (Ctrl+C) or SIGTERM; the port is released\n";

constexpr std::string_view kOverallHelp =
    "Usage: kestrix-cli COMMAND --port N|PATH [OPTION]...\n"
    "       kestrix-cli ports [bind N PATH|usb:VID:PID[:SERIAL] | unbind N]\n"
    "Programs the paging base unit over its serial line.\n"
    "\n"
    "Commands:\n"
    "  load    read the device's whole programming into a table file\n"
    "  send    write a table file to the device\n"
    "  verify  compare the device with a table file as a send would leave it\n"
    "  ports   list the serial ports, bind a Com number to one, unbind it\n"
    "\n"
    "kestrix-cli COMMAND --help tells more about each command;\n"
    "kestrix-cli --version prints the version.\n"
    "Status texts go to standard error, with a progress bar on a terminal.\n"
    "\n";

struct CommandInfo {
    Command command;
    const char* name;
    const char* usage;
    const char* description;
};

constexpr CommandInfo kCommands[] = {
    {Command::Load, "load", "load --port N|PATH [-o FILE] [--trace FILE]",
     "Reads the device's whole programming and writes it as a table file,\n"
     "or prints it on standard output without -o. The file is replaced whole\n"
     "or not at all: when it cannot be written, the old one stays as it was."},
    {Command::Send, "send", "send --port N|PATH -i FILE [--trace FILE]",
     "Writes the table file to the device. An invalid file or setting, or a\n"
     "control byte in a text, capcode or ID that would go out, is refused\n"
     "before the port is opened. A value that the line carries as something\n"
     "else (a capcode of -1, an ID beyond 16777215, ...) is sent with a\n"
     "warning that says what goes out."},
    {Command::Verify, "verify", "verify --port N|PATH -i FILE [--trace FILE]",
     "Loads the device and compares it with the table file as the device\n"
     "would hold it after a send; prints every index and field that differs."},
};

// One option of a command, as the parser takes it and the help shows it.
struct OptionInfo {
    std::string_view shortName; // without its dash; empty when there is none
    std::string_view longName;  // without its dashes
    std::string_view valueName; // empty for a switch
    std::string_view description;
};

constexpr OptionInfo kHelpOption{"h", "help", "", "Show this help."};
constexpr OptionInfo kPortOption{
    "p", "port", "N|PATH", "The serial port: a port number (as in the window) or a device path."};
constexpr OptionInfo kInputOption{"i", "input", "FILE", "The table file to use."};
constexpr OptionInfo kOutputOption{"o", "output", "FILE", "Write the table file here."};
constexpr OptionInfo kTraceOption{"", "trace", "FILE", "Record every byte on the line into FILE."};

// The widest line of a command's help; an option's description is wrapped at
// blanks to stay within it.
constexpr std::size_t kHelpWidth = 79;
constexpr std::string_view kHelpIndent = "  ";
constexpr std::string_view kHelpColumnGap = "  ";

bool takesInput(const CommandInfo& info) {
    return info.command != Command::Load;
}

// A command's options in the order its help lists them.
std::vector<OptionInfo> optionsOf(const CommandInfo& info) {
    return {kHelpOption, kPortOption, takesInput(info) ? kInputOption : kOutputOption,
            kTraceOption};
}

const CommandInfo* findCommand(std::string_view name) {
    for (const CommandInfo& info : kCommands)
        if (name == info.name)
            return &info;
    return nullptr;
}

[[noreturn]] void usageError(const std::string& message) {
    throw CliFailure(ExitStatus::Usage, message + "\nTry 'kestrix-cli --help'.");
}

// Arguments come in UTF-8 on every platform, which a path made from char8_t
// keeps on Windows too.
std::filesystem::path pathOf(const std::string& argument) {
    return std::u8string(argument.begin(), argument.end());
}

constexpr std::string_view kPortsHelp =
    "Usage: kestrix-cli ports\n"
    "       kestrix-cli ports bind N PATH|usb:VID:PID[:SERIAL]\n"
    "       kestrix-cli ports unbind N\n"
    "Lists the serial ports present: the device, the USB identity, the product,\n"
    "the path to open it by that survives replugging, and the Com numbers that\n"
    "open it; then the bindings of the ports folder.\n"
    "bind makes Com number N (1 to 16) open PATH, or the USB adapter with that\n"
    "vendor and product ID (and serial number), looked up each time the port\n"
    "opens. unbind gives N back to its default, ";

// A port number goes through the ports folder as in the window, and an
// adapter bound to it is looked up now; anything else is a device path.
std::filesystem::path devicePath(const std::string& argument) {
    const auto number = parseStrictInt(argument);
    if (!number)
        return pathOf(argument);
    const PortResolution resolution = resolvePort(*number);
    if (resolution.failure)
        throw CliFailure(ExitStatus::Port, explainOpenFailure(*resolution.failure));
    return resolution.path;
}

int comNumber(const std::string& command, const std::string& argument) {
    const auto number = parseStrictInt(argument);
    if (!number || *number < kFirstComNumber || *number > kLastComNumber)
        usageError(command + ": the Com number must be " + std::to_string(kFirstComNumber) +
                   " to " + std::to_string(kLastComNumber) + ", not '" + argument + "'");
    return *number;
}

// An adapter's identity, or a path made absolute, since the link keeps it.
PortBinding bindingTarget(const std::string& argument) {
    if (argument.starts_with("usb:")) {
        const auto identity = parseUsbIdentity(argument);
        if (!identity)
            usageError("ports bind: not an adapter identity usb:VID:PID[:SERIAL]: " + argument);
        return *identity;
    }
    if (argument.empty())
        usageError("ports bind: the path is empty");
    return std::filesystem::absolute(pathOf(argument));
}

std::string joined(std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

Request parsePorts(std::span<const std::string> arguments) {
    Request request;
    const std::string action = arguments.empty() ? std::string() : arguments[0];
    if (action == "--help" || action == "-h") {
        request.helpText = std::string(kPortsHelp) + std::string(kSystemPortPattern) + ".\n\n" +
                           std::string(kExitStatusHelp);
        return request;
    }
    if (arguments.empty()) {
        request.command = Command::Ports;
    } else if (action == "bind" && arguments.size() == 3) {
        request.command = Command::Bind;
        request.comNumber = comNumber("ports " + action, arguments[1]);
        request.binding = bindingTarget(arguments[2]);
    } else if (action == "unbind" && arguments.size() == 2) {
        request.command = Command::Unbind;
        request.comNumber = comNumber("ports " + action, arguments[1]);
    } else {
        usageError("ports: expected nothing, bind N PATH|usb:VID:PID[:SERIAL], or unbind N; "
                   "got: " +
                   joined(arguments));
    }
    return request;
}

// "-p, --port <N|PATH>"
std::string helpNames(const OptionInfo& option) {
    std::string names;
    if (!option.shortName.empty())
        names += "-" + std::string(option.shortName) + ", ";
    names += "--" + std::string(option.longName);
    if (!option.valueName.empty())
        names += " <" + std::string(option.valueName) + ">";
    return names;
}

// The words of text on lines of at most width characters.
std::vector<std::string> wrappedLines(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
    }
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
    const std::size_t descriptionWidth =
        kHelpWidth - kHelpIndent.size() - column - kHelpColumnGap.size();
    std::string help = "Options:\n";
    for (const OptionInfo& option : options) {
        std::string names = helpNames(option);
        for (const std::string& line : wrappedLines(option.description, descriptionWidth)) {
            names.resize(column, ' ');
            help += std::string(kHelpIndent) + names + std::string(kHelpColumnGap) + line + "\n";
            names.clear();
        }
    }
    return help;
}

std::string commandHelp(const CommandInfo& info) {
    return "Usage: " + std::string(kProgram) + " " + info.usage + "\n" + info.description + "\n\n" +
           optionsHelp(optionsOf(info)) + "\n" + std::string(kExitStatusHelp);
}

// "-p,--port", as the parser takes the names.
std::string parserNames(const OptionInfo& option) {
    const std::string longName = "--" + std::string(option.longName);
    return option.shortName.empty() ? longName
                                    : "-" + std::string(option.shortName) + "," + longName;
}

// An option given more than once takes its last value.
CLI::Option* addValueOption(CLI::App& parser, const OptionInfo& option, std::string& value) {
    return parser.add_option(parserNames(option), value)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

bool takesValue(std::string_view name, std::span<const OptionInfo> options) {
    return std::any_of(options.begin(), options.end(), [name](const OptionInfo& option) {
        return !option.valueName.empty() && (name == "-" + std::string(option.shortName) ||
                                             name == "--" + std::string(option.longName));
    });
}

// "-p=VALUE" and "--trace=" as two arguments each: the value after '=' is
// the option's, even when it is empty, as "--port=VALUE" is.
std::vector<std::string> withValuesApart(std::span<const std::string> arguments,
                                         std::span<const OptionInfo> options) {
    std::vector<std::string> apart;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        optionsEnded = optionsEnded || argument == "--";
        const std::size_t equals = argument.find('=');
        if (!optionsEnded && equals != std::string::npos &&
            takesValue(std::string_view(argument).substr(0, equals), options)) {
            apart.push_back(argument.substr(0, equals));
            apart.push_back(argument.substr(equals + 1));
        } else {
            apart.push_back(argument);
        }
    }
    return apart;
}

// What the parser did not take: options it does not know, by their names
// ("fast" for --fast, "x" and "y" for -xy), and arguments that are no option.
struct Leftovers {
    std::vector<std::string> unknownOptions;
    std::vector<std::string> arguments;
};

Leftovers sortLeftovers(const std::vector<std::string>& remaining) {
    Leftovers leftovers;
    bool optionsEnded = false;
    for (const std::string& item : remaining) {
        if (!optionsEnded && item == "--") {
            optionsEnded = true;
        } else if (optionsEnded || item.size() < 2 || item[0] != '-') {
            leftovers.arguments.push_back(item);
        } else if (item[1] == '-') {
            leftovers.unknownOptions.push_back(item.substr(2, item.find('=') - 2));
        } else {
            for (const char letter : item.substr(1))
                leftovers.unknownOptions.emplace_back(1, letter);
        }
    }
    return leftovers;
}

std::string unknownOptionsText(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return "Unknown option '" + names.front() + "'.";
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return "Unknown options: " + list + ".";
}

Request parseCommand(const CommandInfo& info, std::span<const std::string> arguments) {
    const std::vector<OptionInfo> options = optionsOf(info);
    CLI::App parser;
    // The help is our own, asked for like any other switch; what the parser
    // does not know is reported below, in the same words for every command.
    parser.set_help_flag();
    parser.allow_extras();
    bool help = false;
    std::string port;
    std::string file;
    std::string trace;
    parser.add_flag(parserNames(kHelpOption), help);
    const CLI::Option* portOption = addValueOption(parser, kPortOption, port);
    const CLI::Option* fileOption =
        addValueOption(parser, takesInput(info) ? kInputOption : kOutputOption, file);
    addValueOption(parser, kTraceOption, trace);

    std::vector<std::string> reversed = withValuesApart(arguments, options);
    std::reverse(reversed.begin(), reversed.end());
    try {
        parser.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        // Only the last argument can lack its value: an option takes the
        // argument after it whatever that is.
        usageError("Missing value after '" + arguments.back() + "'.");
    } catch (const CLI::ConversionError&) {
        // The only switch, help, was given a value ("--help=yes").
        usageError("Unexpected value after '--" + std::string(kHelpOption.longName) + "'.");
    } catch (const CLI::ParseError& error) {
        usageError(error.what());
    }
    const Leftovers leftovers = sortLeftovers(parser.remaining());
    if (!leftovers.unknownOptions.empty())
        usageError(unknownOptionsText(leftovers.unknownOptions));

    Request request;
    if (help) {
        request.helpText = commandHelp(info);
        return request;
    }
    if (!leftovers.arguments.empty())
        usageError("unexpected argument: " + leftovers.arguments.front());
    if (portOption->count() == 0)
        usageError(std::string(info.name) + ": --port is missing");
    if (takesInput(info) && fileOption->count() == 0)
        usageError(std::string(info.name) + ": -i FILE is missing");
    request.command = info.command;
    request.port = devicePath(port);
    (takesInput(info) ? request.input : request.output) = pathOf(file);
    request.trace = pathOf(trace);
    return request;
}

} // namespace

Request parseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        usageError("no command given");
    const std::string& first = arguments[1];
    if (first == "--help" || first == "-h") {
        Request request;
        request.helpText = std::string(kOverallHelp) + std::string(kExitStatusHelp);
        return request;
    }
    if (first == "ports")
        return parsePorts(std::span(arguments).subspan(2));
    if (first == "--version" || first == "-v") {
        Request request;
        request.command = Command::Version;
        return request;
    }
    const CommandInfo* info = findCommand(first);
    if (!info)
        usageError("unknown command: " + first);
    return parseCommand(*info, std::span(arguments).subspan(2));
}

} // namespace kestrix::cli
