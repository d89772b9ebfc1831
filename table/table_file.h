#pragma once

#include "device_image.h"
#include "line_error.h"
#include "table_labels.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrix {

// A table file that cannot be read: the line it stopped at and why. A file is
// read whole or not at all.
class TableFileError : public LineError {
public:
    using LineError::LineError;
};

// The text of a table file for one device image (UTF-8), with a labels
// section after the settings when a label is set (a file without labels is
// as earlier versions wrote it, and read it). Settings that could not be read
// back (a fault time or Level that is no number) throw TableFileError naming
// the line they would stand on.
std::string writeTableFile(const DeviceImage& image, const TableLabels& labels = {});

// Reads the text of a table file, validating every field; throws
// TableFileError naming the line and the reason when anything is wrong. A
// file without a labels section has empty labels.
LabelledImage readLabelledTableFile(std::string_view text);
// The same without the labels.
DeviceImage readTableFile(std::string_view text);

// The largest table file that is read: all 310 entries with the longest texts
// need about 30 KB, so anything larger is no table file.
inline constexpr std::size_t kTableFileLimit = 1024 * 1024;

// Validates what was read of a table file from source (a file, or standard
// input), at most kTableFileLimit + 1 bytes: more than kTableFileLimit is
// refused before it is parsed. Throws FileReadError naming source when it is
// too large, TableFileError when it is no valid table file.
LabelledImage readLabelledTableFileStart(std::string_view start,
                                         const std::filesystem::path& source);
DeviceImage readTableFileStart(std::string_view start, const std::filesystem::path& source);

// Reads and validates the table file at file. A file larger than
// kTableFileLimit is refused before it is parsed. Throws FileReadError when it
// cannot be read or is too large, TableFileError when it is no valid table file.
LabelledImage readLabelledTableFileAt(const std::filesystem::path& file);
DeviceImage readTableFileAt(const std::filesystem::path& file);

} // namespace kestrix
