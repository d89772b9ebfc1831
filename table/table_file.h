#pragma once

#include "device_image.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrix {

// A table file that cannot be read: the line it stopped at and why. A file is
// read whole or not at all.
class TableFileError : public std::runtime_error {
public:
    TableFileError(int line, const std::string& reason);
    int line() const { return line_; }
    // Why the line was refused, without the line number ("what()" has both).
    const std::string& reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// The text of a table file for one device image (UTF-8). Settings that could
// not be read back (a fault time or Level that is no number) throw
// TableFileError naming the line they would stand on.
std::string writeTableFile(const DeviceImage& image);

// Reads the text of a table file, validating every field; throws
// TableFileError naming the line and the reason when anything is wrong.
DeviceImage readTableFile(std::string_view text);

} // namespace kestrix
