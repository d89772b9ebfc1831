#pragma once

#include <stdexcept>
#include <string>

namespace kestrix::cli {

// The exit statuses of kestrix-cli; anything but Success means the command
// did not do all it was asked.
enum class ExitStatus : int {
    Success = 0,
    Unexpected = 1, // a failure no other status covers, such as running out of memory
    Usage = 2,      // the command line is wrong
    Port = 3,       // the port would not open, or the device did not greet
    Device = 4,     // the load failed, or the device rejected a record
    Data = 5,       // verify found differences, or a record would carry a control byte
    File = 6,       // a file cannot be read or written, or is no valid table file
};

// Ends a command with its exit status and a message for standard error.
class CliFailure : public std::runtime_error {
public:
    CliFailure(ExitStatus status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    ExitStatus status() const { return status_; }

private:
    ExitStatus status_;
};

} // namespace kestrix::cli
