#pragma once

#include "port_bindings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::cli {

enum class Command { Help, Version, Load, Send, Verify, Ports, Bind, Unbind };

// What the command line asks for. Help carries the text to print.
struct Request {
    Command command = Command::Help;
    std::string helpText;
    std::filesystem::path port;         // the device path, a port number already mapped
    std::filesystem::path input;        // send and verify: the table file
    std::filesystem::path output;       // load: the table file, empty for standard output
    std::filesystem::path trace;        // the trace file, empty for none
    int comNumber = 0;                  // bind and unbind: the Com number
    std::optional<PortBinding> binding; // bind: what the number is bound to
};

// Reads the arguments, the program's name first, each in UTF-8. Throws
// CliFailure with ExitStatus::Usage when they are wrong, and with
// ExitStatus::Port when --port names a Com number bound to an adapter that is
// not there or not alone.
Request parseCommandLine(const std::vector<std::string>& arguments);

} // namespace kestrix::cli
