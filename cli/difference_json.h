#pragma once

#include "image_differences.h"

#include <string>
#include <vector>

namespace kestrix::cli {

// The differences of verify as a JSON array, one object each:
// {"index":5,"field":"text","expected":"...","device":"..."}, the index null
// for a setting. The field names and values are those of the difference.
std::string differencesJson(const std::vector<FieldDifference>& differences);

} // namespace kestrix::cli
