#pragma once

#include "upload_records.h"

#include <string>
#include <vector>

namespace kestrix::cli {

// The warning for every value that a send carries as something other than it
// reads, one each, told before anything is sent: the value, the field's
// characters on the line, and what a load shows from the device afterwards:
// index 1 transmitter ID "99999999" goes out as 245224255, the unit will hold 16113919
std::vector<std::string> wireChangeWarnings(const std::vector<WireChange>& changes);

} // namespace kestrix::cli
