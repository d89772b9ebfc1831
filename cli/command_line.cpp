#include "command_line.h"

#include "exit_status.h"
#include "number_text.h"
#include "open_failure_findings.h"
#include "port_resolution.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace kestrix::cli {

namespace {

const QString kProgram = QStringLiteral("kestrix-cli");

const QString kExitStatusHelp =
    QStringLiteral("Exit status:\n"
                   "  0  complete success\n"
                   "  1  an unexpected failure, told on standard error\n"
                   "  2  usage: the command line is wrong\n"
                   "  3  port: the port would not open, or the device did not greet\n"
                   "  4  device: the load failed, or the device rejected a record\n"
                   "  5  data: verify found differences, a setting is no integer, or a\n"
                   "     record would carry a control byte\n"
                   "  6  file: a file cannot be read or written, or is no valid table file\n");

const QString kOverallHelp =
    QStringLiteral("Usage: kestrix-cli COMMAND --port N|PATH [OPTION]...\n"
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
                   "\n");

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

const CommandInfo* findCommand(const QString& name) {
    for (const CommandInfo& info : kCommands)
        if (name == QLatin1String(info.name))
            return &info;
    return nullptr;
}

[[noreturn]] void usageError(const QString& message) {
    throw CliFailure(ExitStatus::Usage, message.toStdString() + "\nTry 'kestrix-cli --help'.");
}

const QString kPortsHelp =
    QStringLiteral("Usage: kestrix-cli ports\n"
                   "       kestrix-cli ports bind N PATH|usb:VID:PID[:SERIAL]\n"
                   "       kestrix-cli ports unbind N\n"
                   "Lists the serial ports present: the device, the USB identity, the product,\n"
                   "the path to open it by that survives replugging, and the Com numbers that\n"
                   "open it; then the bindings of the ports folder.\n"
                   "bind makes Com number N (1 to 16) open PATH, or the USB adapter with that\n"
                   "vendor and product ID (and serial number), looked up each time the port\n"
                   "opens. unbind gives N back to its default, /dev/ttyS<N-1>.\n"
                   "\n");

// A port number goes through the ports folder as in the window, and an
// adapter bound to it is looked up now; anything else is a device path.
std::filesystem::path devicePath(const QString& argument) {
    const auto number = parseStrictInt(argument.toStdString());
    if (!number)
        return argument.toStdString();
    const PortResolution resolution = resolvePort(*number);
    if (resolution.failure)
        throw CliFailure(ExitStatus::Port, explainOpenFailure(*resolution.failure));
    return resolution.path;
}

int comNumber(const QString& command, const QString& argument) {
    const auto number = parseStrictInt(argument.toStdString());
    if (!number || *number < kFirstComNumber || *number > kLastComNumber)
        usageError(QStringLiteral("%1: the Com number must be %2 to %3, not '%4'")
                       .arg(command)
                       .arg(kFirstComNumber)
                       .arg(kLastComNumber)
                       .arg(argument));
    return *number;
}

// An adapter's identity, or a path made absolute, since the link keeps it.
PortBinding bindingTarget(const QString& argument) {
    const std::string target = argument.toStdString();
    if (argument.startsWith(QLatin1String("usb:"))) {
        const auto identity = parseUsbIdentity(target);
        if (!identity)
            usageError("ports bind: not an adapter identity usb:VID:PID[:SERIAL]: " + argument);
        return *identity;
    }
    if (target.empty())
        usageError(QStringLiteral("ports bind: the path is empty"));
    return std::filesystem::absolute(target);
}

Request parsePorts(const QStringList& arguments) {
    Request request;
    const QString action = arguments.value(0);
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        request.helpText = kPortsHelp + kExitStatusHelp;
        return request;
    }
    if (arguments.isEmpty()) {
        request.command = Command::Ports;
    } else if (action == QLatin1String("bind") && arguments.size() == 3) {
        request.command = Command::Bind;
        request.comNumber = comNumber("ports " + action, arguments.at(1));
        request.binding = bindingTarget(arguments.at(2));
    } else if (action == QLatin1String("unbind") && arguments.size() == 2) {
        request.command = Command::Unbind;
        request.comNumber = comNumber("ports " + action, arguments.at(1));
    } else {
        usageError("ports: expected nothing, bind N PATH|usb:VID:PID[:SERIAL], or unbind N; "
                   "got: " +
                   arguments.join(' '));
    }
    return request;
}

// The parser's help with our own usage line in place of its first line.
QString commandHelp(const CommandInfo& info, const QCommandLineParser& parser) {
    QString options = parser.helpText();
    options.remove(0, options.indexOf(QLatin1Char('\n')) + 1);
    return QStringLiteral("Usage: %1 %2\n%3\n%4\n%5")
        .arg(kProgram, QLatin1String(info.usage), QLatin1String(info.description), options,
             kExitStatusHelp);
}

Request parseCommand(const CommandInfo& info, const QStringList& arguments) {
    const bool takesInput = info.command != Command::Load;
    QCommandLineParser parser;
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption port({"p", "port"},
                                  "The serial port: a port number (as in the window) or a device "
                                  "path.",
                                  "N|PATH");
    const QCommandLineOption input({"i", "input"}, "The table file to use.", "FILE");
    const QCommandLineOption output({"o", "output"}, "Write the table file here.", "FILE");
    const QCommandLineOption trace("trace", "Record every byte on the line into FILE.", "FILE");
    parser.addOption(help);
    parser.addOption(port);
    parser.addOption(takesInput ? input : output);
    parser.addOption(trace);

    if (!parser.parse(arguments))
        usageError(parser.errorText());
    Request request;
    request.command = info.command;
    if (parser.isSet(help)) {
        request.command = Command::Help;
        request.helpText = commandHelp(info, parser);
        return request;
    }
    if (!parser.positionalArguments().isEmpty())
        usageError("unexpected argument: " + parser.positionalArguments().first());
    if (!parser.isSet(port))
        usageError(QStringLiteral("%1: --port is missing").arg(QLatin1String(info.name)));
    if (takesInput && !parser.isSet(input))
        usageError(QStringLiteral("%1: -i FILE is missing").arg(QLatin1String(info.name)));
    request.port = devicePath(parser.value(port));
    request.input = takesInput ? parser.value(input).toStdString() : std::string();
    request.output = takesInput ? std::string() : parser.value(output).toStdString();
    request.trace = parser.value(trace).toStdString();
    return request;
}

Request overallHelp() {
    Request request;
    request.helpText = kOverallHelp + kExitStatusHelp;
    return request;
}

} // namespace

Request parseCommandLine(const QStringList& arguments) {
    if (arguments.size() < 2)
        usageError("no command given");
    const QString& first = arguments.at(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
        return overallHelp();
    if (first == QLatin1String("ports"))
        return parsePorts(arguments.mid(2));
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        Request request;
        request.command = Command::Version;
        return request;
    }
    const CommandInfo* info = findCommand(first);
    if (!info)
        usageError("unknown command: " + first);
    // The command's own parser sees the program's name and the options after
    // the command word.
    QStringList rest = arguments.mid(2);
    rest.prepend(arguments.first());
    return parseCommand(*info, rest);
}

} // namespace kestrix::cli
