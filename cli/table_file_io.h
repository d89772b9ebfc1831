#pragma once

#include "device_image.h"

#include <QString>

namespace kestrix::cli {

// Reads and validates a table file. Throws CliFailure with ExitStatus::File
// when it cannot be read or is no valid table file (with the line and why).
DeviceImage readImageFile(const QString& file);

// Writes the image as a table file, or to standard output when file is
// empty. Throws CliFailure with ExitStatus::File when it cannot be written.
void writeImageFile(const DeviceImage& image, const QString& file);

} // namespace kestrix::cli
