#pragma once

#include "image_differences.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrix::cli {

// The words that name the two sides of a difference: "expected" and
// "device" for verify, the table files (or "device") for diff.
struct SideNames {
    std::string first = "expected";
    std::string second = "device";
};

// The lines verify and diff print, one for every differing field, e.g.
//   index 5 text: expected "Front door", device "Back door"
//   index 5 rate: expected medium, device slow
//   fault hours: expected "12", device "0"
// with the sides named as given.
std::vector<std::string> differenceLines(const std::vector<FieldDifference>& differences,
                                         const SideNames& sides = {});

} // namespace kestrix::cli
