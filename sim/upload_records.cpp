/*
 * Judges the bytes gathered for one upload, and can be asked again after each new byte. Nothing is
 * kept between calls, so every call checks from the first byte. An entry record is checked from
 * front to back: the fixed part, the text up to its EOT, then the tail. Values are taken out only
 * once the whole record fits, so the conversions need no checks of their own.
 */
#include "upload_records.h"

#include "wire.h"

#include <algorithm>
#include <string>

namespace kestrix::sim {

namespace {

constexpr std::size_t kIndexDigits = 3;
// SOH, index, STX, rate digit, capcode: the fixed part before the text.
constexpr std::size_t kTextOffset = 1 + kIndexDigits + 1 + 1 + kCapcodeDigits;
// With 7 capcode digits the text starts at offset 13, which puts the rate digit at 5 and the STX
// at 4.
constexpr std::size_t kRateOffset = kTextOffset - kCapcodeDigits - 1;
constexpr std::size_t kStxOffset = kRateOffset - 1;
// EOT, CR, the ID digits and CR after the text.
constexpr std::size_t kRecordTailLength = 1 + 1 + kTransmitterIdDigits + 1;
constexpr std::size_t kSettingsLength = 1 + 1 + 1 + kCapcodeDigits + kCapcodeDigits;
constexpr std::size_t kFaultOffset = 2;
constexpr std::size_t kLevel1Offset = kFaultOffset + 1;
constexpr std::size_t kLevel2Offset = kLevel1Offset + kCapcodeDigits;

bool isDigit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

// Whether the bytes so far fit the part before the text: SOH, index digits,
// STX, the rate digit and the capcode digits.
bool fixedPartFits(std::span<const std::uint8_t> bytes) {
    // The shorter length bounds the loop, so a partial record is judged by the bytes it has, and
    // an empty one fits.
    for (std::size_t offset = 0; offset < std::min(bytes.size(), kTextOffset); ++offset) {
        const std::uint8_t byte = bytes[offset];
        const bool fits = offset == 0            ? byte == kSoh
                          : offset == kStxOffset ? byte == kStx
                                                 : isDigit(byte);
        if (!fits)
            return false;
    }
    return true;
}

// Whether the bytes from the EOT on fit: EOT, CR, the ID digits, CR.
bool tailFits(std::span<const std::uint8_t> tail) {
    // With 9 ID digits this is 11: EOT at 0, CR at 1, digits at 2 to 10, CR at 11. The caller has
    // to refuse a longer tail first, because the loop itself sets no limit.
    const std::size_t lastOffset = kRecordTailLength - 1;
    for (std::size_t offset = 0; offset < tail.size(); ++offset) {
        const std::uint8_t byte = tail[offset];
        const bool fits = offset == 0                           ? byte == kEot
                          : offset == 1 || offset == lastOffset ? byte == kCr
                                                                : isDigit(byte);
        if (!fits)
            return false;
    }
    return true;
}

std::string textOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

int indexOf(std::span<const std::uint8_t> bytes) {
    // Cannot throw once fixedPartFits has passed three digits; they are read as decimal, so "010"
    // is 10.
    return std::stoi(textOf(bytes.subspan(1, kIndexDigits)));
}

} // namespace

UploadRecordScan scanUploadRecord(std::span<const std::uint8_t> bytes) {
    if (!fixedPartFits(bytes))
        return {ScanState::Malformed, 0, {}};
    // Too short to hold even the EOT. The default result means NeedMore, and returning here keeps
    // the search below from starting past the end.
    if (bytes.size() <= kTextOffset)
        return {};
    const auto textEnd = std::find(bytes.begin() + kTextOffset, bytes.end(), kEot);
    const auto textLength = static_cast<std::size_t>(textEnd - bytes.begin()) - kTextOffset;
    // Without an EOT the length counts every byte after the capcode. Testing it before asking for
    // more refuses an overlong text at once, instead of waiting for an EOT that may not come.
    if (textLength > kMaxTextLength)
        return {ScanState::Malformed, 0, {}};
    if (textEnd == bytes.end())
        return {};
    const std::span<const std::uint8_t> tail = bytes.subspan(kTextOffset + textLength);
    // The tail begins at the EOT. One byte beyond the final CR makes the whole input malformed.
    if (tail.size() > kRecordTailLength || !tailFits(tail))
        return {ScanState::Malformed, 0, {}};
    if (tail.size() < kRecordTailLength)
        return {};
    const int index = indexOf(bytes);
    // Three digits can say up to 999, and the range is tested only here, so "310" is refused when
    // the last byte arrives and not before.
    if (index >= kIndexCount)
        return {ScanState::Malformed, 0, {}};
    Entry entry;
    entry.rate = static_cast<char>(bytes[kRateOffset]);
    entry.capcode = textOf(bytes.subspan(kRateOffset + 1, kCapcodeDigits));
    entry.text = textOf(bytes.subspan(kTextOffset, textLength));
    entry.transmitterId = textOf(tail.subspan(2, kTransmitterIdDigits));
    return {ScanState::Complete, index, std::move(entry)};
}

UploadSettingsScan scanUploadSettings(std::span<const std::uint8_t> bytes) {
    // Empty input is malformed here, whereas scanUploadRecord answers NeedMore to it.
    if (bytes.empty() || bytes.front() != kEnq || bytes.size() > kSettingsLength)
        return {ScanState::Malformed, {}};
    // Starts at offset 3, so the ignored byte and the binary fault hours may have any value.
    for (std::size_t offset = kLevel1Offset; offset < bytes.size(); ++offset) {
        if (!isDigit(bytes[offset]))
            return {ScanState::Malformed, {}};
    }
    if (bytes.size() < kSettingsLength)
        return {};
    Settings settings;
    settings.faultHours = bytes[kFaultOffset];
    settings.level1 = textOf(bytes.subspan(kLevel1Offset, kCapcodeDigits));
    settings.level2 = textOf(bytes.subspan(kLevel2Offset, kCapcodeDigits));
    return {ScanState::Complete, std::move(settings)};
}

} // namespace kestrix::sim
