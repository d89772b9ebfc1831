#pragma once

#include "image_differences.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrix::cli {

// The differences as a JSON array, one object each, the index null for a
// setting, the two values under the members named: for verify
// {"index":5,"field":"text","expected":"...","device":"..."}, for diff "a"
// and "b". The field names and values are those of the difference.
std::string differencesJson(const std::vector<FieldDifference>& differences,
                            std::string_view firstMember, std::string_view secondMember);

} // namespace kestrix::cli
