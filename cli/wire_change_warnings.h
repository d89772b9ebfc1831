#pragma once

#include "upload_records.h"

#include <cstdio>
#include <vector>

namespace kestrix::cli {

// Tells of every value that a send carries as something other than it reads,
// one line each on out, before anything is sent: the value, the field's
// characters on the line, and what a load shows from the device afterwards:
// kestrix-cli: warning: index 1 transmitter ID "99999999" goes out as 245224255, the unit will hold
// 16113919
void warnOfWireChanges(const std::vector<WireChange>& changes, std::FILE* out);

} // namespace kestrix::cli
