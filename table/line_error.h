#pragma once

#include <stdexcept>
#include <string>

namespace kestrix {

// A text that cannot be read: the line it stopped at and why. what() holds
// both, "line 7: ...".
class LineError : public std::runtime_error {
public:
    LineError(int line, const std::string& reason)
        : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line),
          reason_(reason) {}
    int line() const { return line_; }
    // Why the line was refused, without the line number.
    const std::string& reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

} // namespace kestrix
