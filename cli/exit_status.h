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

// How much a unit's exit status leaves to be done, when several units are
// programmed at once and the command ends with the worst of them: a failure
// of unknown kind first, then a transfer broken off on the way (a unit maybe
// half-programmed, a load incomplete), a unit never reached (left as it
// was), a file that could not be read or written, and differences found by a
// transfer that completed; success last. A usage error never comes from a
// unit. Statuses from 128 up, a stop by signal, are worse than any.
constexpr int exitStatusWeight(int status) {
    if (status >= 128)
        return 100 + status;
    switch (static_cast<ExitStatus>(status)) {
    case ExitStatus::Success:
        return 0;
    case ExitStatus::Data:
        return 1;
    case ExitStatus::File:
        return 2;
    case ExitStatus::Port:
        return 3;
    case ExitStatus::Device:
        return 4;
    case ExitStatus::Usage:
        return 5;
    case ExitStatus::Unexpected:
        return 6;
    }
    return 6;
}

// The worse of two exit statuses, by exitStatusWeight.
constexpr int worseExitStatus(int first, int second) {
    return exitStatusWeight(second) > exitStatusWeight(first) ? second : first;
}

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
