#pragma once

#include "upload_records.h"

#include <string>
#include <vector>

namespace kestrix::cli {

// The warning for every value that a send carries as something other than it
// reads, one each, told before anything is sent:
// index 0 capcode "-1" goes out as 4294967
std::vector<std::string> wireChangeWarnings(const std::vector<WireChange>& changes);

} // namespace kestrix::cli
