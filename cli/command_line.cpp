#include "command_line.h"

#include "command_catalog.h"
#include "exit_status.h"
#include "history_record.h"
#include "history_time.h"
#include "network_address.h"
#include "number_text.h"
#include "path_text.h"
#include "port_path.h"
#include "unit_file_name.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <span>
#include <string_view>

namespace kestrix::cli {

namespace {

// Ends the parse with a usage error that names the help to read: the
// command's own when the command is known.
[[noreturn]] void usageError(const std::string& message, std::string_view command = {}) {
    const std::string help =
        command.empty() ? "kestrix-cli --help" : "kestrix-cli " + std::string(command) + " --help";
    throw CliFailure(Outcome::Usage, message + "\nTry '" + help + "'.");
}

std::string comNumberRangeError(std::string_view command, const std::string& argument) {
    return std::string(command) + ": the Com number must be " + std::to_string(kFirstComNumber) +
           " to " + std::to_string(kLastComNumber) + ", not '" + argument + "'";
}

int requiredComNumber(std::string_view command, const std::string& argument) {
    const auto number = comNumberOf(argument, std::string(command));
    if (!number)
        usageError(comNumberRangeError(command, argument), command);
    return *number;
}

// The path made absolute. One that begins with two separators is so already:
// on Windows a device (\\.\COM19) or a share (\\server\share), which
// std::filesystem of mingw-w64 would take for a folder of the current drive.
std::filesystem::path absolutePath(const std::filesystem::path& path) {
    constexpr auto separator = std::filesystem::path::preferred_separator;
    const auto& text = path.native();
    if (text.size() > 1 && text[0] == separator && text[1] == separator)
        return path;
    return std::filesystem::absolute(path);
}

// A network port's URL, once it is known to be valid, written as the network
// line writes it (the scheme in small letters), so that the history, a
// binding and the messages name one port alike however it was typed: a usage
// error names what is wrong with it. Nothing for a text that is no network
// port.
std::optional<std::filesystem::path> networkPort(std::string_view command,
                                                 const std::string& argument) {
    if (!isNetworkAddress(argument))
        return std::nullopt;
    const auto parsed = parseNetworkAddress(argument);
    if (const auto* problem = std::get_if<AddressProblem>(&parsed))
        usageError(std::string(command) + ": the address " + argument + " " + problem->text +
                       "; a network port is " + std::string(kNetworkAddressForms),
                   command);
    return pathFromText(addressText(std::get<NetworkAddress>(parsed)));
}

// An adapter's identity, a network port's URL, or a path made absolute, since
// the binding keeps it; on Windows a bare COMN is that port.
PortBinding bindingTarget(std::string_view command, const std::string& argument) {
    if (const auto url = networkPort(command, argument))
        return *url;
    if (argument.starts_with("usb:")) {
        const auto identity = parseUsbIdentity(argument);
        if (!identity)
            usageError(std::string(command) +
                           ": not an adapter identity usb:VID:PID[:SERIAL]: " + argument,
                       command);
        return *identity;
    }
    if (argument.empty())
        usageError(std::string(command) + ": the path is empty", command);
    return absolutePath(namedPortPath(pathFromText(argument)));
}

// "-p,--port", as the parser takes the names.
std::string parserNames(const OptionInfo& option) {
    const std::string longName = "--" + option.longName;
    return option.shortName.empty() ? longName : "-" + option.shortName + "," + longName;
}

bool takesValue(std::string_view name, std::span<const OptionInfo> options) {
    return std::any_of(options.begin(), options.end(), [name](const OptionInfo& option) {
        return !option.valueName.empty() &&
               (name == "-" + option.shortName || name == "--" + option.longName);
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

// What the parser found: each option by its long name, a switch as "1" when
// given, and the arguments that are no option.
struct ParsedOptions {
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> repeated; // every value of a repeatable one
    std::vector<std::string> arguments;
    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string value(const std::string& name) const {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }
};

ParsedOptions parseOptions(const CommandInfo& info, std::span<const std::string> arguments) {
    CLI::App parser;
    // The help is our own, asked for like any other switch; what the parser
    // does not know is reported below, in the same words for every command.
    parser.set_help_flag();
    parser.allow_extras();
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> repeated;
    std::map<std::string, bool> switches;
    std::vector<std::pair<std::string, const CLI::Option*>> given;
    for (const OptionInfo& option : info.options) {
        const CLI::Option* added = nullptr;
        if (option.valueName.empty())
            added = parser.add_flag(parserNames(option), switches[option.longName]);
        else if (option.repeatable) // one value each time it is given, all of them kept
            added = parser.add_option(parserNames(option), repeated[option.longName])
                        ->expected(1)
                        ->allow_extra_args(false)
                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        else // an option given more than once takes its last value
            added = parser.add_option(parserNames(option), values[option.longName])
                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        given.emplace_back(option.longName, added);
    }

    std::vector<std::string> reversed = withValuesApart(arguments, info.options);
    std::reverse(reversed.begin(), reversed.end());
    try {
        parser.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        // Only the last argument can lack its value: an option takes the
        // argument after it whatever that is.
        usageError("Missing value after '" + arguments.back() + "'.", info.name);
    } catch (const CLI::ConversionError&) {
        usageError("A switch takes no value (as in --help=yes).", info.name);
    } catch (const CLI::ParseError& error) {
        usageError(error.what(), info.name);
    }
    const Leftovers leftovers = sortLeftovers(parser.remaining());
    if (!leftovers.unknownOptions.empty())
        usageError(unknownOptionsText(leftovers.unknownOptions), info.name);

    ParsedOptions parsed;
    for (const auto& [name, option] : given) {
        if (option->count() == 0)
            continue;
        if (const auto list = repeated.find(name); list != repeated.end()) {
            parsed.repeated[name] = list->second;
            parsed.values[name] = list->second.back();
        } else {
            parsed.values[name] = switches.count(name) != 0 ? "1" : values[name];
        }
    }
    parsed.arguments = leftovers.arguments;
    return parsed;
}

std::string joined(std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// The device that a --port names, as a path and, where it is one, a Com number.
UnitPort unitPort(const CommandInfo& info, const std::string& port) {
    if (port.empty())
        usageError(std::string(info.name) + ": --port is empty", info.name);
    if (const auto url = networkPort(info.name, port)) // named as written, in every case
        return {url->string(), *url, std::nullopt};
    return {port, namedPortPath(pathFromText(port)), comNumberOf(port, std::string(info.name))};
}

void readPort(const CommandInfo& info, const ParsedOptions& parsed, Request& request) {
    const UnitPort unit = unitPort(info, parsed.value(portOption().longName));
    request.port = unit.port;
    request.portNumber = unit.portNumber;
}

// Every --port, none named twice, and none whose unit's files would take the
// name of another's.
std::vector<UnitPort> unitPorts(const CommandInfo& info, const ParsedOptions& parsed) {
    std::vector<UnitPort> units;
    std::map<std::string, std::string> givenByFileName;
    for (const std::string& given : parsed.repeated.at(portOption().longName)) {
        UnitPort unit = unitPort(info, given);
        const auto [named, added] =
            givenByFileName.emplace(unitFileName(unit.given, unit.portNumber), unit.given);
        if (!added)
            usageError(std::string(info.name) + ": --port " + named->second + " and --port " +
                           given +
                           (named->second == given ? " are the same port"
                                                   : " would name their files alike"),
                       info.name);
        units.push_back(std::move(unit));
    }
    return units;
}

// Whether a path given as -o or --trace names a folder: it ends with a
// separator, or is one.
bool namesFolder(const std::string& text) {
    std::error_code error;
    return text.ends_with('/') ||
           text.ends_with(static_cast<char>(std::filesystem::path::preferred_separator)) ||
           std::filesystem::is_directory(pathFromText(text), error);
}

// With several units, each writes its own table file and trace, into the
// folders that -o and --trace name; the table comes from a file, read by
// each unit.
void checkSeveralUnitsFiles(const CommandInfo& info, const ParsedOptions& parsed) {
    const auto refuse = [&info](const std::string& problem) {
        usageError(std::string(info.name) + ": with several --port, " + problem, info.name);
    };
    const std::string output = parsed.value(outputOption().longName);
    if (info.command == Command::Load && !namesFolder(output))
        refuse("-o takes a folder DIR/, where each unit's table file is named after its port");
    if (parsed.has(traceOption().longName) && !namesFolder(parsed.value(traceOption().longName)))
        refuse("--trace takes a folder DIR/, where each unit's trace is named after its port");
    if (info.command != Command::Load && parsed.value(inputOption().longName) == kStandardStream)
        refuse("-i takes a file: standard input can be read only once");
}

void readTransferOptions(const CommandInfo& info, const ParsedOptions& parsed, Request& request) {
    const OptionInfo file = info.command == Command::Load ? outputOption() : inputOption();
    if (!parsed.has(portOption().longName))
        usageError(std::string(info.name) + ": --port is missing", info.name);
    if (info.command != Command::Load && !parsed.has(file.longName))
        usageError(std::string(info.name) + ": -i FILE is missing", info.name);
    request.units = unitPorts(info, parsed);
    request.port = request.units.front().port;
    request.portNumber = request.units.front().portNumber;
    if (request.units.size() > 1)
        checkSeveralUnitsFiles(info, parsed);
    const std::filesystem::path path = parsed.has(file.longName)
                                           ? pathFromText(parsed.value(file.longName))
                                           : std::filesystem::path(kStandardStream);
    (info.command == Command::Load ? request.output : request.input) = path;
    request.trace = pathFromText(parsed.value(traceOption().longName));
    for (const auto& [option, label] :
         {std::pair{siteOption(), &request.labels.site}, {unitOption(), &request.labels.unit}}) {
        *label = parsed.value(option.longName);
        if (const auto problem = labelProblem(*label))
            usageError(std::string(info.name) + ": --" + option.longName + " " + *problem,
                       info.name);
    }
    if (info.command == Command::Load && request.mode.json && request.output == kStandardStream)
        usageError("load: --json needs -o FILE, as the JSON object goes to standard output",
                   info.name);
}

// --since or --until as UTC, a usage error when it is no date.
std::string historyMomentOption(const ParsedOptions& parsed, const std::string& name,
                                bool endOfDay) {
    if (!parsed.has(name))
        return {};
    const auto moment = historyMoment(parsed.value(name), endOfDay);
    if (!moment)
        usageError("history: --" + name + " takes a date YYYY-MM-DD, optionally with a time " +
                       "THH:MM[:SS] and Z or an offset +HH:MM, not '" + parsed.value(name) + "'",
                   "history");
    return *moment;
}

void readHistoryOptions(const ParsedOptions& parsed, Request& request) {
    if (!parsed.arguments.empty())
        usageError("unexpected argument: " + parsed.arguments.front(), "history");
    request.since = historyMomentOption(parsed, "since", false);
    request.until = historyMomentOption(parsed, "until", true);
    if (parsed.has(portOption().longName)) {
        const std::string port = parsed.value(portOption().longName);
        request.portNumber = comNumberOf(port, request.commandName);
        if (!request.portNumber)
            request.port = namedPortPath(pathFromText(port));
    }
    request.unitText = parsed.value("unit");
    if (parsed.has("action")) {
        request.action = parsed.value("action");
        if (std::find(std::begin(kHistoryActions), std::end(kHistoryActions), request.action) ==
            std::end(kHistoryActions))
            usageError("history: --action takes load, send, verify, open or save, not '" +
                           request.action + "'",
                       "history");
    }
    if (parsed.has("csv") && request.mode.json)
        usageError("history: --csv and --json cannot go together", "history");
    request.historyFormat = parsed.has("csv")   ? HistoryFormat::Csv
                            : request.mode.json ? HistoryFormat::JsonLines
                                                : HistoryFormat::Table;
    // The records are the output: no JSON object of the command's end.
    request.mode.json = false;
}

// A label or the technician's name, when given: UTF-8 of at most a label's
// length, without control characters.
std::optional<std::string> nameOption(const ParsedOptions& parsed, const std::string& name) {
    if (!parsed.has(name))
        return std::nullopt;
    const std::string text = parsed.value(name);
    if (const auto problem = labelProblem(text))
        usageError("report: --" + name + " " + *problem, "report");
    return text;
}

void readReportOptions(const ParsedOptions& parsed, Request& request) {
    if (!parsed.arguments.empty())
        usageError("unexpected argument: " + parsed.arguments.front(), "report");
    if (!parsed.has(inputOption().longName))
        usageError("report: -i FILE is missing", "report");
    if (!parsed.has("output"))
        usageError("report: -o FILE is missing; the report is a PDF file", "report");
    if (parsed.value("output") == kStandardStream)
        usageError("report: a PDF is not written to standard output (-o -); give -o FILE",
                   "report");
    request.input = pathFromText(parsed.value(inputOption().longName));
    request.output = pathFromText(parsed.value("output"));
    request.site = nameOption(parsed, "site");
    request.unit = nameOption(parsed, "unit");
    request.technician = nameOption(parsed, "technician");
    const std::string paper = parsed.has("paper") ? parsed.value("paper") : "a4";
    if (paper != "a4" && paper != "letter")
        usageError("report: --paper takes a4 or letter, not '" + paper + "'", "report");
    request.letterPaper = paper == "letter";
}

// Two table files, or --port and one: the device is then A. Only a device
// has a line to trace, and standard input holds one file.
void readDiffOptions(const CommandInfo& info, const ParsedOptions& parsed, Request& request) {
    const bool onPort = parsed.has(portOption().longName);
    const std::vector<std::string>& files = parsed.arguments;
    if (files.size() != (onPort ? 1U : 2U))
        usageError(std::string(info.name) +
                       (onPort ? ": with --port, expected one table file"
                               : ": expected two table files, or --port and one") +
                       (files.empty() ? "" : "; got: " + joined(files)),
                   info.name);
    if (std::count(files.begin(), files.end(), kStandardStream) > 1)
        usageError(std::string(info.name) + ": only one table file can come from standard input",
                   info.name);
    if (parsed.has(traceOption().longName) && !onPort)
        usageError(std::string(info.name) + ": --trace needs --port", info.name);
    if (onPort)
        readPort(info, parsed, request);
    for (const std::string& file : files)
        request.files.push_back(pathFromText(file));
    request.trace = pathFromText(parsed.value(traceOption().longName));
}

void readPortsArguments(const CommandInfo& info, const std::vector<std::string>& arguments,
                        Request& request) {
    if (arguments.size() != info.argumentCount)
        usageError(std::string(info.name) + ": expected " + std::string(info.usage) +
                       (arguments.empty() ? "" : "; got: " + joined(arguments)),
                   info.name);
    if (info.command == Command::Ports)
        return;
    request.comNumber = requiredComNumber(info.name, arguments[0]);
    if (info.command == Command::Bind)
        request.binding = bindingTarget(info.name, arguments[1]);
}

Request parseCommand(const CommandInfo& info, std::span<const std::string> arguments) {
    const ParsedOptions parsed = parseOptions(info, arguments);
    Request request;
    request.commandName = info.name;
    if (parsed.has(helpOption().longName)) {
        request.helpText = commandHelp(info);
        return request;
    }
    request.command = info.command;
    request.mode.quiet = parsed.has(quietOption().longName);
    request.mode.json = parsed.has(jsonOption().longName);
    if (info.command == Command::Load || info.command == Command::Send ||
        info.command == Command::Verify) {
        if (!parsed.arguments.empty())
            usageError("unexpected argument: " + parsed.arguments.front(), info.name);
        readTransferOptions(info, parsed, request);
    } else if (info.command == Command::History) {
        readHistoryOptions(parsed, request);
    } else if (info.command == Command::Report) {
        readReportOptions(parsed, request);
    } else if (info.command == Command::Diff) {
        readDiffOptions(info, parsed, request);
    } else {
        readPortsArguments(info, parsed.arguments, request);
    }
    return request;
}

// The command named by the first arguments, "ports bind" taking two.
const CommandInfo* commandAt(std::span<const std::string> words, std::size_t* wordCount) {
    if (words.size() >= 2) {
        if (const CommandInfo* info = findCommand(words[0] + " " + words[1])) {
            *wordCount = 2;
            return info;
        }
    }
    *wordCount = 1;
    return findCommand(words[0]);
}

} // namespace

std::optional<int> comNumberOf(const std::string& argument, const std::string& command) {
    const auto number = parseStrictInt(argument);
    if (!number)
        return std::nullopt;
    if (*number < kFirstComNumber || *number > kLastComNumber)
        usageError(comNumberRangeError(command, argument), command);
    return *number;
}

bool asksForJson(const std::vector<std::string>& arguments) {
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), end, "--json") != end;
}

Request parseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        usageError("no command given");
    const std::string& first = arguments[1];
    if (first == "--help" || first == "-h") {
        Request request;
        request.helpText = overallHelp();
        return request;
    }
    if (first == "--version" || first == "-v") {
        Request request;
        request.command = Command::Version;
        return request;
    }
    const std::span<const std::string> words = std::span(arguments).subspan(1);
    std::size_t wordCount = 0;
    const CommandInfo* info = commandAt(words, &wordCount);
    if (!info)
        usageError("unknown command: " + first);
    return parseCommand(*info, words.subspan(wordCount));
}

} // namespace kestrix::cli
