#pragma once

#include "upload_records.h"

#include <cstdio>
#include <vector>

namespace kestrix::cli {

// Tells of every value that a send carries as something other than it reads,
// one line each on out, before anything is sent:
// kestrix-cli: warning: index 0 capcode "-1" goes out as 4294967
void warnOfWireChanges(const std::vector<WireChange>& changes, std::FILE* out);

} // namespace kestrix::cli
