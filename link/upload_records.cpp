#include "upload_records.h"

#include "number_text.h"
#include "protocol_bytes.h"

#include <algorithm>
#include <string>

namespace kestrix {
namespace {

using namespace protocol;

// The device wants a text in every record; a disabled entry without one sends
// this many blanks instead.
constexpr std::string_view kBlankText = "            ";
// The rate travels as one decimal digit.
constexpr std::int32_t kMaxRateDigit = 9;
// Each ID group carries one byte of the ID, high byte first.
constexpr int kIdGroupBits = 8;
constexpr std::uint32_t kIdGroupMask = 0xFF;
// The fault time travels as the low byte of its value.
constexpr std::uint32_t kFaultByteMask = 0xFF;

void append(std::vector<std::uint8_t>& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The decimal digits of value, zero-padded on the left to width ("%0<width>u").
std::string zeroPadded(std::uint32_t value, std::size_t width) {
    const std::string digits = std::to_string(value);
    return std::string(width - std::min(width, digits.size()), '0') + digits;
}

// A capcode field: the value zero-padded to seven digits, of which the first
// seven go out even when the value is wider.
std::string capcodeField(std::uint32_t value) {
    return zeroPadded(value, kCapcodeWidth).substr(0, kCapcodeWidth);
}

// The ID read leniently (0 when it is no integer), sent as its low three bytes,
// each as three digits, then a CR.
std::string transmitterIdField(std::string_view idText) {
    const auto id = static_cast<std::uint32_t>(toIntOr(idText, 0));
    std::string field;
    for (int group = static_cast<int>(kIdGroupCount) - 1; group >= 0; --group)
        field += zeroPadded((id >> (group * kIdGroupBits)) & kIdGroupMask, kIdGroupWidth);
    field.push_back(static_cast<char>(kCr));
    return field;
}

bool fitsOneDigit(std::int32_t rate, std::int32_t pendantAdd) {
    return rate >= 0 && rate <= kMaxRateDigit - pendantAdd;
}

// The rate code an entry that is sent goes out with, before a pendant's 4.
std::int32_t rateToSend(std::int32_t stored, bool disabled, std::int32_t pendantAdd) {
    if (disabled)
        return kRateNone;
    if (stored == kRateNone || !fitsOneDigit(stored, pendantAdd))
        return kRateSlow;
    return stored;
}

std::vector<std::uint8_t> encodeRecord(int index, std::int32_t rateDigit, std::string_view capcode,
                                       std::string_view text, std::string_view transmitterId) {
    std::vector<std::uint8_t> bytes{kSoh};
    append(bytes, zeroPadded(static_cast<std::uint32_t>(index), kIndexWidth));
    bytes.push_back(kStx);
    bytes.push_back(static_cast<std::uint8_t>('0' + rateDigit));
    append(bytes, capcodeField(static_cast<std::uint32_t>(leadingNumber(capcode))));
    append(bytes, text);
    bytes.push_back(kEot);
    bytes.push_back(kCr);
    append(bytes, transmitterIdField(transmitterId));
    return bytes;
}

PlannedRecord planRecord(const TransmitterTable& table, int index, bool pendantsOnWire) {
    const std::int32_t pendantAdd = pendantsOnWire && table.pendant(index) ? kPendantOffset : 0;
    const std::int32_t rateDigit =
        rateToSend(table.rate(index), table.disabled(index), pendantAdd) + pendantAdd;
    const std::string_view text = table.text(index).empty() ? kBlankText : table.text(index);
    PlannedRecord record;
    record.index = index;
    record.bytes =
        encodeRecord(index, rateDigit, table.capcode(index), text, table.transmitterId(index));
    // The table keeps the digit less a pendant's 4: a digit of 5 or more.
    record.rateAfter = rateDigit > kPendantOffset ? rateDigit - kPendantOffset : rateDigit;
    return record;
}

std::int32_t levelValue(std::string_view text) {
    return text.empty() ? 0 : toIntStrict(text);
}

} // namespace

UploadSettings readUploadSettings(std::string_view fault, std::string_view level1,
                                  std::string_view level2) {
    // Braced initialisation converts in order, so the first bad field is the one reported.
    return UploadSettings{toIntStrict(fault), levelValue(level1), levelValue(level2)};
}

std::vector<PlannedRecord> planUpload(const TransmitterTable& table, bool pendantsOnWire) {
    std::vector<PlannedRecord> records;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
        const bool nothingToSend = !table.disabled(index) && table.text(index).empty();
        if (!nothingToSend)
            records.push_back(planRecord(table, index, pendantsOnWire));
    }
    return records;
}

std::vector<std::uint8_t> encodeUploadSettings(const UploadSettings& settings) {
    std::vector<std::uint8_t> bytes{kEnq, kSettingsMarker};
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(settings.faultHours) &
                                              kFaultByteMask));
    append(bytes, capcodeField(static_cast<std::uint32_t>(settings.level1)));
    append(bytes, capcodeField(static_cast<std::uint32_t>(settings.level2)));
    return bytes;
}

} // namespace kestrix
