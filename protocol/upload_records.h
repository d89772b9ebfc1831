#pragma once

#include "transmitter_table.h"

#include <cstdint>
#include <optional>
#include <string>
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

// Whether a send writes a record for the index: every index except an enabled
// entry with an empty text, whatever its ID, capcode and rate hold. Such an
// entry the device never hears of, so it counts as empty wherever a send's
// outcome is shown.
bool isSent(const TransmitterTable& table, int index);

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

// The values of an upload that a check or a warning names.
enum class UploadField { Text, Capcode, TransmitterId, Rate, FaultHours, Level1, Level2 };

// How messages call a field: "text", "capcode", "transmitter ID", "rate",
// "fault hours", "level 1", "level 2".
std::string_view uploadFieldName(UploadField field);

// A field of an entry that would go out holding a control byte.
struct UnsendableField {
    int index = 0;
    UploadField field = UploadField::Text;
    std::uint8_t byte = 0; // the first control byte in it

    bool operator==(const UnsendableField&) const = default;
};

// The first field, in index order and then text, capcode, transmitter ID, of
// an entry that planUpload would send with a control byte (0x00 to 0x1F or
// 0x7F) in it; nothing when every record can go out. On the line the device
// takes such a byte for framing (EOT and CR end a text, SOH opens a record),
// so the record would be cut wrongly and the device's entry corrupted: an
// upload that holds one must not start.
std::optional<UnsendableField> findUnsendableField(const TransmitterTable& table);

// "index 7: the text holds the control character 0x1B, ...; nothing was sent"
std::string unsendableFieldText(const UnsendableField& field);

// A value that the upload carries as something other than it reads.
struct WireChange {
    std::optional<int> index; // nothing for a global setting
    UploadField field = UploadField::Capcode;
    std::string value; // as the table (its code page) or the setting holds it
    std::string sent;  // the field's characters on the line, or the fault byte's value
    // What the device then holds, as a load shows it in the window and a table
    // file: the ID as the decimal of its 24 bits, a rate as its word.
    std::string held;

    bool operator==(const WireChange&) const = default;
};

// Every value of the records planUpload sends, and of the settings, that goes
// out changed, in the order it goes out: a capcode or Level that is no whole
// number from 0 to 9999999 (its leading digits, or the unsigned form of a
// negative one, cut to seven), a transmitter ID that is no whole number from
// 0 to 16777215 (decimal, or hexadecimal after $, 0x or 0X, as the
// strict conversion reads it; otherwise 0, or its low three bytes), a rate
// code that one digit
// cannot carry (sent Slow), a fault time outside -128 to 127 (its low byte,
// which a load reads back signed: 200 comes back as -56, while -25 goes out as
// 231 and comes back as -25).
// A value that comes back as itself is no change; nor are empty capcodes, IDs
// and Levels, and the rate normalisation of a send.
std::vector<WireChange> findWireChanges(const TransmitterTable& table, bool pendantsOnWire,
                                        const UploadSettings& settings);

} // namespace kestrix
