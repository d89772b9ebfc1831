#include "download_parser.h"

#include "number_text.h"
#include "protocol_bytes.h"
#include "transmitter_table.h"

#include <algorithm>
#include <array>
#include <span>

namespace kestrix {
namespace {

using namespace protocol;

// Each ID group is the next lower byte of the ID.
constexpr std::int64_t kIdGroupBase = 256;
// Reads a text up to this many bytes: the longest text and its CR.
constexpr std::size_t kTextReadLimit = kTextMaxLength + 1;
// The escalation capcode that stands for "no capcode".
constexpr std::string_view kNoEscalation = "0000000";

std::optional<std::uint8_t> readByte(ByteSource& line) {
    std::uint8_t byte = 0;
    if (line.read(std::span(&byte, 1)) == 0)
        return std::nullopt;
    return byte;
}

// One read of up to width bytes (width at most a capcode's); returns what arrived.
std::string readField(ByteSource& line, std::size_t width) {
    std::array<std::uint8_t, kCapcodeWidth> buffer{};
    const std::size_t count = line.read(std::span(buffer).first(width));
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
}

// Reads the text one byte at a time up to its CR, at most the longest text and
// the CR. Bytes beyond the longest text are dropped; a read that brings nothing
// adds nothing but still counts.
std::string readText(ByteSource& line) {
    std::string text;
    for (std::size_t reads = 0; reads < kTextReadLimit; ++reads) {
        const auto byte = readByte(line);
        if (!byte)
            continue;
        if (*byte == kCr)
            break;
        if (text.size() < kTextMaxLength)
            text.push_back(static_cast<char>(*byte));
    }
    return text;
}

// Reads the three ID groups, high byte first, each leniently over the
// characters that arrived. Groups above 255 count with their full value.
std::string readTransmitterId(ByteSource& line) {
    std::int64_t id = 0;
    for (std::size_t group = 0; group < kIdGroupCount; ++group)
        id = id * kIdGroupBase + leadingNumber(readField(line, kIdGroupWidth));
    return std::to_string(id);
}

// Reads a download record after its kind byte; nothing when it was cut short.
std::optional<DownloadRecord> readRecord(ByteSource& line) {
    const std::string index = readField(line, kIndexWidth);
    if (index.size() < kIndexWidth)
        return std::nullopt;
    const std::string rate = readField(line, 1);
    if (rate.empty())
        return std::nullopt;
    DownloadRecord record;
    record.capcode = readField(line, kCapcodeWidth);
    if (record.capcode.size() < kCapcodeWidth)
        return std::nullopt;
    record.index = static_cast<int>(leadingNumber(index));
    record.rateDigit = static_cast<int>(leadingNumber(rate));
    record.text = readText(line);
    record.transmitterId = readTransmitterId(line);
    // Only the trailing byte's arrival counts, not its value.
    if (!readByte(line))
        return std::nullopt;
    return record;
}

bool isEscalationCapcode(std::string_view field) {
    const bool allDigits =
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    return allDigits && field != kNoEscalation;
}

// Reads an escalation capcode; nothing when it was cut short, an empty text
// when it is no capcode to show.
std::optional<std::string> readEscalation(ByteSource& line) {
    std::string field = readField(line, kCapcodeWidth);
    if (field.size() < kCapcodeWidth)
        return std::nullopt;
    return isEscalationCapcode(field) ? field : std::string();
}

// Reads a download settings record after its kind byte and reports what it
// sets; false when it was cut short at an escalation capcode.
bool readSettings(ByteSource& line, DownloadEvents& events) {
    DownloadSettings settings;
    readByte(line); // the first byte means nothing to us, and may be missing
    if (const auto fault = readByte(line))
        settings.faultHours = static_cast<std::int8_t>(*fault);
    settings.level1 = readEscalation(line);
    if (settings.level1)
        settings.level2 = readEscalation(line);
    events.settings(settings);
    return settings.level2.has_value();
}

} // namespace

DownloadEnd readDownload(ByteSource& line, DownloadEvents& events) {
    for (;;) {
        const auto kind = readByte(line);
        if (!kind)
            return DownloadEnd::Silent;
        switch (*kind) {
        case kEot:
            return DownloadEnd::Complete;
        case kAbort:
            return DownloadEnd::Aborted;
        case kEnq:
            if (!readSettings(line, events))
                return DownloadEnd::SettingsCut;
            break;
        case kSoh: {
            const auto record = readRecord(line);
            if (!record)
                return DownloadEnd::RecordCut;
            if (TransmitterTable::isIndex(record->index))
                events.record(*record);
            break;
        }
        default:
            break; // opens no record: skipped
        }
    }
}

} // namespace kestrix
