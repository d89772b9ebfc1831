#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

namespace kestrix::cli {

enum class Command { Help, Version, Load, Send, Verify };

// What the command line asks for. Help carries the text to print.
struct Request {
    Command command = Command::Help;
    QString helpText;
    std::filesystem::path port;   // the device path, a port number already mapped
    std::filesystem::path input;  // send and verify: the table file
    std::filesystem::path output; // load: the table file, empty for standard output
    std::filesystem::path trace;  // the trace file, empty for none
};

// Reads the arguments (the program's name first). Throws CliFailure with
// ExitStatus::Usage when they are wrong.
Request parseCommandLine(const QStringList& arguments);

} // namespace kestrix::cli
