#pragma once

#include "phrase.h"

#include <stdexcept>
#include <string>

namespace kestrix {

// A text that cannot be read: the line it stopped at and why. what() holds
// both, "line 7: ...".
class LineError : public std::runtime_error {
public:
    LineError(int line, Phrase reason)
        : std::runtime_error("line " + std::to_string(line) + ": " + reason.text()), line_(line),
          reason_(std::move(reason)) {}
    int line() const { return line_; }
    // Why the line was refused, without the line number: in English, and as
    // a phrase for the window to translate.
    std::string reason() const { return reason_.text(); }
    const Phrase& reasonPhrase() const { return reason_; }

private:
    int line_;
    Phrase reason_;
};

} // namespace kestrix
