#pragma once

#include "port_bindings.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace kestrix::cli {

enum class Command { Help, Version, Load, Send, Verify, Ports, Bind, Unbind };

// What the command line asks for. Help carries the text to print.
struct Request {
    Command command = Command::Help;
    QString helpText;
    std::filesystem::path port;         // the device path, a port number already mapped
    std::filesystem::path input;        // send and verify: the table file
    std::filesystem::path output;       // load: the table file, empty for standard output
    std::filesystem::path trace;        // the trace file, empty for none
    int comNumber = 0;                  // bind and unbind: the Com number
    std::optional<PortBinding> binding; // bind: what the number is bound to
};

// Reads the arguments (the program's name first). Throws CliFailure with
// ExitStatus::Usage when they are wrong, and with ExitStatus::Port when --port
// names a Com number bound to an adapter that is not there or not alone.
Request parseCommandLine(const QStringList& arguments);

} // namespace kestrix::cli
