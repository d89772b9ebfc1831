#pragma once

#include "device_image.h"
#include "file_replace.h"
#include "table_labels.h"

#include <filesystem>
#include <string>

namespace kestrix::cli {

// Reads and validates a table file, from standard input when file is "-".
// Throws CliFailure with Outcome::File when it cannot be read, is larger
// than a table file can be, or is no valid table file (with the line and why).
// The bytes read go into bytes, and the file's labels into labels, when given.
DeviceImage readImageFile(const std::filesystem::path& file, std::string* bytes = nullptr,
                          TableLabels* labels = nullptr);

// Writes the image as a table file, whole or not at all, or to standard
// output when file is "-". Throws CliFailure with Outcome::File when it
// cannot be written; a file that was there then stays as it was. A stop
// signal that comes before the new file is in place writes nothing (the run
// ends as stopped); one that comes later changes nothing: settle tells which
// (settleUnlessStopped). Returns the text of the table file, which holds
// labels when they are set.
std::string writeImageFile(const DeviceImage& image, const std::filesystem::path& file,
                           const TableLabels& labels, const PlacingCheck& settle);

// The file as messages name it: "standard input" or "standard output" for "-".
std::string tableFileName(const std::filesystem::path& file, bool isOutput);

} // namespace kestrix::cli
