#pragma once

#include "transmitter_table.h"

#include <string>

namespace kestrix::bench {

// A table as full as the device takes: every one of the 310 entries enabled,
// with a 25-character text, a capcode, a transmitter ID and a rate.
TransmitterTable fullTable();

// The 25-character text of entry index in fullTable().
std::string entryText(int index);

} // namespace kestrix::bench
