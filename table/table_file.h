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

private:
    int line_;
};

// The text of a table file for one device image (UTF-8).
std::string writeTableFile(const DeviceImage& image);

// Reads the text of a table file, validating every field; throws
// TableFileError naming the line and the reason when anything is wrong.
DeviceImage readTableFile(std::string_view text);

} // namespace kestrix
