#pragma once

#include "download_parser.h"
#include "transmitter_table.h"

namespace kestrix {

// Stores a download record at its index. A rate digit of 5 or more marks a
// pendant: the pendant flag is set and the rate code is the digit less 4;
// otherwise the digit is the rate code and the pendant flag stays. Capcode,
// text and ID are stored as received (cut to their buffers); the disabled flag
// is never touched. Returns true when the record marks a pendant, which tells
// the caller to tick the device-version box. The index must lie in the table.
bool storeDownloadRecord(TransmitterTable& table, const DownloadRecord& record);

} // namespace kestrix
