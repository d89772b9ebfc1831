#include "upload_records.h"

#include "number_text.h"
#include "protocol_bytes.h"
#include "rate_words.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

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
// The largest values that their fields carry unchanged.
constexpr std::int64_t kLargestCapcode = 9'999'999;
constexpr std::uint32_t kLargestTransmitterId = 0xFF'FFFF;
constexpr std::uint8_t kDelete = 0x7F;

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

// The capcode of an entry read as a number from its start, as a capcode field.
std::string capcodeFieldOf(std::string_view capcode) {
    return capcodeField(static_cast<std::uint32_t>(leadingNumber(capcode)));
}

// The ID read leniently (0 when it is no integer), as far as its 24 bits
// carry it.
std::uint32_t transmitterIdSent(std::string_view idText) {
    return static_cast<std::uint32_t>(toIntOr(idText, 0)) & kLargestTransmitterId;
}

// The ID's low three bytes, each as three digits.
std::string transmitterIdGroups(std::string_view idText) {
    const std::uint32_t id = transmitterIdSent(idText);
    std::string groups;
    for (int group = static_cast<int>(kIdGroupCount) - 1; group >= 0; --group)
        groups += zeroPadded((id >> (group * kIdGroupBits)) & kIdGroupMask, kIdGroupWidth);
    return groups;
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
    append(bytes, capcodeFieldOf(capcode));
    append(bytes, text);
    bytes.push_back(kEot);
    bytes.push_back(kCr);
    append(bytes, transmitterIdGroups(transmitterId));
    bytes.push_back(kCr);
    return bytes;
}

std::int32_t pendantAddOf(const TransmitterTable& table, int index, bool pendantsOnWire) {
    return pendantsOnWire && table.pendant(index) ? kPendantOffset : 0;
}

std::int32_t rateDigitOf(const TransmitterTable& table, int index, bool pendantsOnWire) {
    const std::int32_t pendantAdd = pendantAddOf(table, index, pendantsOnWire);
    return rateToSend(table.rate(index), table.disabled(index), pendantAdd) + pendantAdd;
}

// The rate code a load shows for a rate digit: the digit less a pendant's 4
// when it is 5 or more.
std::int32_t rateKept(std::int32_t rateDigit) {
    return rateDigit > kPendantOffset ? rateDigit - kPendantOffset : rateDigit;
}

PlannedRecord planRecord(const TransmitterTable& table, int index, bool pendantsOnWire) {
    const std::int32_t rateDigit = rateDigitOf(table, index, pendantsOnWire);
    const std::string_view text = table.text(index).empty() ? kBlankText : table.text(index);
    PlannedRecord record;
    record.index = index;
    record.bytes =
        encodeRecord(index, rateDigit, table.capcode(index), text, table.transmitterId(index));
    record.rateAfter = rateKept(rateDigit);
    return record;
}

std::int32_t levelValue(std::string_view text) {
    return text.empty() ? 0 : toIntStrict(text);
}

std::optional<std::uint8_t> firstControlByte(std::string_view bytes) {
    for (const char c : bytes)
        if (const auto byte = static_cast<std::uint8_t>(c); byte < 0x20 || byte == kDelete)
            return byte;
    return std::nullopt;
}

// An ID that the strict conversion reads as a number from 0 to the largest
// ID goes out as that number; an empty one stands for none.
bool idCarriedUnchanged(std::string_view text) {
    const std::optional<std::int32_t> value = parseStrictInt(text);
    return text.empty() ||
           (value && *value >= 0 && static_cast<std::uint32_t>(*value) <= kLargestTransmitterId);
}

// A capcode goes out as the decimal number at its start: unchanged when that
// is all it holds (no hexadecimal, which it would lose) and fits seven digits.
bool capcodeCarriedUnchanged(std::string_view text) {
    const std::optional<std::int32_t> value = parseStrictInt(text);
    return text.empty() ||
           (value && *value >= 0 && *value <= kLargestCapcode && *value == leadingNumber(text));
}

void noteEntryChanges(std::vector<WireChange>& changes, const TransmitterTable& table, int index,
                      bool pendantsOnWire) {
    const std::int32_t rate = table.rate(index);
    if (!table.disabled(index) && rate != kRateNone &&
        !fitsOneDigit(rate, pendantAddOf(table, index, pendantsOnWire))) {
        const std::int32_t digit = rateDigitOf(table, index, pendantsOnWire);
        changes.push_back({index, UploadField::Rate, std::to_string(rate), std::to_string(digit),
                           rateWord(rateKept(digit))});
    }
    const std::string_view capcode = table.capcode(index);
    if (!capcodeCarriedUnchanged(capcode))
        changes.push_back({index, UploadField::Capcode, std::string(capcode),
                           capcodeFieldOf(capcode), capcodeFieldOf(capcode)});
    const std::string_view id = table.transmitterId(index);
    if (!idCarriedUnchanged(id))
        changes.push_back({index, UploadField::TransmitterId, std::string(id),
                           transmitterIdGroups(id), std::to_string(transmitterIdSent(id))});
}

void noteLevelChange(std::vector<WireChange>& changes, UploadField field, std::int32_t level) {
    const std::string sent = capcodeField(static_cast<std::uint32_t>(level));
    if (level < 0 || level > kLargestCapcode)
        changes.push_back({std::nullopt, field, std::to_string(level), sent, sent});
}

// The fault time goes out as its low byte, which a load reads back signed:
// -128 to 127 come back as themselves, -25 as the byte 231 that reads -25.
void noteFaultChange(std::vector<WireChange>& changes, std::int32_t faultHours) {
    const auto faultByte = static_cast<std::uint32_t>(faultHours) & kFaultByteMask;
    const auto shownAfterLoad = static_cast<std::int8_t>(faultByte);
    if (shownAfterLoad != faultHours)
        changes.push_back({std::nullopt, UploadField::FaultHours, std::to_string(faultHours),
                           std::to_string(faultByte), std::to_string(shownAfterLoad)});
}

} // namespace

UploadSettings readUploadSettings(std::string_view fault, std::string_view level1,
                                  std::string_view level2) {
    // Braced initialisation converts in order, so the first bad field is the one reported.
    return UploadSettings{toIntStrict(fault), levelValue(level1), levelValue(level2)};
}

bool isSent(const TransmitterTable& table, int index) {
    return table.disabled(index) || !table.text(index).empty();
}

std::vector<PlannedRecord> planUpload(const TransmitterTable& table, bool pendantsOnWire) {
    std::vector<PlannedRecord> records;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
        if (isSent(table, index))
            records.push_back(planRecord(table, index, pendantsOnWire));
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

std::string_view uploadFieldName(UploadField field) {
    switch (field) {
    case UploadField::Text:
        return "text";
    case UploadField::Capcode:
        return "capcode";
    case UploadField::TransmitterId:
        return "transmitter ID";
    case UploadField::Rate:
        return "rate";
    case UploadField::FaultHours:
        return "fault hours";
    case UploadField::Level1:
        return "level 1";
    case UploadField::Level2:
        return "level 2";
    }
    return "field";
}

std::optional<UnsendableField> findUnsendableField(const TransmitterTable& table) {
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
        if (!isSent(table, index))
            continue;
        const std::pair<UploadField, std::string_view> fields[] = {
            {UploadField::Text, table.text(index)},
            {UploadField::Capcode, table.capcode(index)},
            {UploadField::TransmitterId, table.transmitterId(index)}};
        for (const auto& [field, bytes] : fields)
            if (const auto byte = firstControlByte(bytes))
                return UnsendableField{index, field, *byte};
    }
    return std::nullopt;
}

std::string unsendableFieldText(const UnsendableField& field) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(field.byte));
    return "index " + std::to_string(field.index) + ": the " +
           std::string(uploadFieldName(field.field)) + " holds the control character " + byte +
           ", which the device would take for part of the record's framing; nothing was sent";
}

std::vector<WireChange> findWireChanges(const TransmitterTable& table, bool pendantsOnWire,
                                        const UploadSettings& settings) {
    std::vector<WireChange> changes;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
        if (isSent(table, index))
            noteEntryChanges(changes, table, index, pendantsOnWire);
    noteFaultChange(changes, settings.faultHours);
    noteLevelChange(changes, UploadField::Level1, settings.level1);
    noteLevelChange(changes, UploadField::Level2, settings.level2);
    return changes;
}

} // namespace kestrix
