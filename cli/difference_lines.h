#pragma once

#include "image_differences.h"

#include <string>
#include <vector>

namespace kestrix::cli {

// The lines verify prints, one for every differing field, e.g.
//   index 5 text: expected "Front door", device "Back door"
//   index 5 rate: expected medium, device slow
//   fault hours: expected "12", device "0"
std::vector<std::string> differenceLines(const std::vector<FieldDifference>& differences);

} // namespace kestrix::cli
