#pragma once

#include "download_parser.h"
#include "transmitter_table.h"

namespace kestrix {

// Stores a download record at its index. A rate digit of 5 or more marks a
// pendant: the pendant flag is set and the rate code is the digit less 4;
// otherwise the digit is the rate code and the pendant flag stays. Capcode,
// text and ID are stored as received (cut to their buffers).
//
// The disabled flag follows the rate digit, as a send writes it: digit 0 with
// a text (a disabled entry without one sends blanks) marks the entry
// disabled, any other digit enabled, so that the loaded table goes back out
// as it came. A record with digit 0 and no text leaves the flag as it was;
// such an entry is not sent. (A disabled pendant of a version 2.4 device
// goes out as digit 4 and comes back as an enabled slow entry, which goes out
// as the same 4 again.) Returns true when the record marks a pendant, which tells the caller
// to tick the device-version box. The index must lie in the table.
bool storeDownloadRecord(TransmitterTable& table, const DownloadRecord& record);

} // namespace kestrix
