#pragma once

#include "memory.h"

#include <cstdint>
#include <span>

namespace kestrix::sim {

// How far the bytes gathered since a record's first byte go.
enum class ScanState {
    NeedMore,  // a valid beginning; more bytes are due
    Malformed, // cannot become a record
    Complete,  // exactly one whole record
};

// Upload record: SOH, index "%03u", STX, rate digit, 7-digit capcode, text of
// 0 to 25 bytes, EOT, CR, 9 ID digits, CR. The index must be 000 to 309.
struct UploadRecordScan {
    ScanState state = ScanState::NeedMore;
    int index = 0;
    Entry entry; // filled when Complete
};
UploadRecordScan scanUploadRecord(std::span<const std::uint8_t> bytes);

// Upload settings record, 17 bytes: ENQ, one byte the device ignores, the
// fault hours as one binary byte, level 1 and level 2 as 7 digits each.
struct UploadSettingsScan {
    ScanState state = ScanState::NeedMore;
    Settings settings; // filled when Complete
};
UploadSettingsScan scanUploadSettings(std::span<const std::uint8_t> bytes);

} // namespace kestrix::sim
