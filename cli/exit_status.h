#pragma once

#include "action_outcome.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kestrix::cli {

// How much a unit's exit status leaves to be done, when several units are
// programmed at once and the command ends with the worst of them: a failure
// of unknown kind first, then a transfer broken off on the way (a unit maybe
// half-programmed, a load incomplete), a unit never reached (left as it
// was), a file that could not be read or written, and differences found by a
// transfer that completed; success last. A usage error never comes from a
// unit. Statuses from 128 up, a stop by signal, are worse than any.
constexpr int exitStatusWeight(int status) {
    if (status >= stoppedExitStatus(0))
        return 100 + status;
    constexpr std::array kLeastToMostLeftToDo{Outcome::Success, Outcome::Data,   Outcome::File,
                                              Outcome::Port,    Outcome::Device, Outcome::Usage};
    for (std::size_t weight = 0; weight < kLeastToMostLeftToDo.size(); ++weight)
        if (exitStatusOf(kLeastToMostLeftToDo[weight]) == status)
            return static_cast<int>(weight);
    return static_cast<int>(kLeastToMostLeftToDo.size()); // Unexpected, or a status unknown
}

// The worse of two exit statuses, by exitStatusWeight.
constexpr int worseExitStatus(int first, int second) {
    return exitStatusWeight(second) > exitStatusWeight(first) ? second : first;
}

// Ends a command with its outcome and a message for standard error.
class CliFailure : public std::runtime_error {
public:
    CliFailure(Outcome outcome, const std::string& message)
        : std::runtime_error(message), outcome_(outcome) {}
    Outcome outcome() const { return outcome_; }

private:
    Outcome outcome_;
};

} // namespace kestrix::cli
