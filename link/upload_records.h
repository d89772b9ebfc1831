#pragma once

#include "transmitter_table.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrix {

// The global settings as the upload settings record carries them.
struct UploadSettings {
    std::int32_t faultHours = 0;
    std::int32_t level1 = 0;
    std::int32_t level2 = 0;

    bool operator==(const UploadSettings&) const = default;
};

// Converts the texts of the fault time and the two escalation capcodes with
// the strict conversion, all three before anything goes out, so that an
// invalid value stops the upload before it starts. An empty Level text counts
// as 0; an empty fault text is not an integer. Throws ConversionError.
UploadSettings readUploadSettings(std::string_view fault, std::string_view level1,
                                  std::string_view level2);

// One upload record that goes out, and the rate code its index holds once the
// record is on its way.
struct PlannedRecord {
    int index = 0;
    std::vector<std::uint8_t> bytes; // the whole record, 26 to 50 bytes
    std::int32_t rateAfter = 0;

    bool operator==(const PlannedRecord&) const = default;
};

// The upload records for the table, in index order: one for every index except
// an enabled entry with an empty text. A disabled entry goes out with rate
// digit 0 (12 blanks stand in for an empty text), an enabled entry with no
// rate chosen goes out Slow, and a pendant adds 4 to the digit when
// pendantsOnWire is set. The table is not changed; the caller stores each
// record's rateAfter as it sends it.
//
// A rate code that cannot travel as one digit (below 0, or above 9 once the
// pendant's 4 is added) never comes from the window or a download; an enabled
// entry holding one is sent as if no rate were chosen, Slow.
std::vector<PlannedRecord> planUpload(const TransmitterTable& table, bool pendantsOnWire);

// The 17-byte upload settings record.
std::vector<std::uint8_t> encodeUploadSettings(const UploadSettings& settings);

} // namespace kestrix
