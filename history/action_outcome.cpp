/*
 * Maps outcomes to words and back; outcomeOfWord() compares against outcomeWord(), so each
 * spelling stands in one place.
 */
#include "action_outcome.h"

#include <array>

namespace kestrix {

std::string_view outcomeWord(Outcome outcome) {
    switch (outcome) {
    case Outcome::Success:
        return "success";
    case Outcome::Unexpected:
        // Leaves for the return below the switch, which also answers for a value outside the
        // enumeration.
        break;
    case Outcome::Usage:
        return "usage";
    case Outcome::Port:
        return "port";
    case Outcome::Device:
        return "device";
    case Outcome::Data:
        return "data";
    case Outcome::File:
        return "file";
    case Outcome::Stopped:
        return "stopped";
    }
    return "unexpected";
}

std::optional<Outcome> outcomeOfWord(std::string_view word) {
    // A new outcome must be listed here too, or its word would not be recognised when read back.
    constexpr std::array kEveryOutcome{Outcome::Success, Outcome::Unexpected, Outcome::Usage,
                                       Outcome::Port,    Outcome::Device,     Outcome::Data,
                                       Outcome::File,    Outcome::Stopped};
    for (const Outcome outcome : kEveryOutcome)
        if (outcomeWord(outcome) == word)
            return outcome;
    return std::nullopt;
}

} // namespace kestrix
