#pragma once

#include "memory.h"
#include "options.h"

#include <cstdint>
#include <vector>

namespace kestrix::sim {

// Everything the device sends after the download command: one record per
// programmed index in index order (SOH, index "%03d", rate digit, capcode,
// text, CR, ID digits, trailer byte), the settings record (ENQ, lead byte,
// fault byte, level 1, level 2) and the end byte EOT, shaped by the faults.
std::vector<std::uint8_t> downloadStream(const Memory& memory, const Faults& faults);

} // namespace kestrix::sim
