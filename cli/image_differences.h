#pragma once

#include "device_image.h"

#include <string>
#include <vector>

namespace kestrix::cli {

// One line for every field in which the device differs from what was
// expected, entries in index order and then the settings, e.g.
//   index 5 text: expected "Front door", device "Back door"
// Texts are quoted as messages quote them: UTF-8, control bytes as \x1b.
std::vector<std::string> imageDifferences(const DeviceImage& expected, const DeviceImage& device);

} // namespace kestrix::cli
