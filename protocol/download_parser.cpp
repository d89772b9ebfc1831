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

// Reads the fields of the stream and notes how the line behaved: once a read
// has brought nothing at all it waited out its whole time-out, so the line is
// silent; once a read ended on a lost line, nothing more will come.
class FieldReader {
public:
    explicit FieldReader(ByteSource& line) : line_(line) {}

    std::optional<std::uint8_t> byte() {
        std::uint8_t value = 0;
        if (read(std::span(&value, 1)) == 0)
            return std::nullopt;
        return value;
    }

    // One read of up to width bytes (width at most a capcode's); what arrived.
    std::string field(std::size_t width) {
        std::array<std::uint8_t, kCapcodeWidth> buffer{};
        const std::size_t count = read(std::span(buffer).first(width));
        return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    }

    // True once the line fell silent or was lost: the record being read
    // cannot be completed.
    bool broken() const { return silent_ || lost_; }
    bool lineLost() const { return lost_; }

private:
    std::size_t read(std::span<std::uint8_t> buffer) {
        const LineRead result = line_.read(buffer);
        lost_ = lost_ || result.end == ReadEnd::LineLost;
        silent_ = silent_ || (result.count == 0 && !buffer.empty());
        return result.count;
    }

    ByteSource& line_;
    bool silent_ = false;
    bool lost_ = false;
};

// Reads the text one byte at a time up to its CR, at most the longest text and
// the CR. Bytes beyond the longest text are dropped. Stops when the line breaks.
std::string readText(FieldReader& reader) {
    std::string text;
    for (std::size_t reads = 0; reads < kTextReadLimit; ++reads) {
        const auto byte = reader.byte();
        if (!byte || *byte == kCr)
            break;
        if (text.size() < kTextMaxLength)
            text.push_back(static_cast<char>(*byte));
    }
    return text;
}

// Reads the three ID groups, high byte first, each leniently over the
// characters that arrived. Groups above 255 count with their full value.
std::string readTransmitterId(FieldReader& reader) {
    std::int64_t id = 0;
    for (std::size_t group = 0; group < kIdGroupCount && !reader.broken(); ++group)
        id = id * kIdGroupBase + leadingNumber(reader.field(kIdGroupWidth));
    return std::to_string(id);
}

// Reads a download record after its kind byte; nothing when it was cut short.
std::optional<DownloadRecord> readRecord(FieldReader& reader) {
    const std::string index = reader.field(kIndexWidth);
    if (index.size() < kIndexWidth)
        return std::nullopt;
    const std::string rate = reader.field(1);
    if (rate.empty())
        return std::nullopt;
    DownloadRecord record;
    record.capcode = reader.field(kCapcodeWidth);
    if (record.capcode.size() < kCapcodeWidth)
        return std::nullopt;
    record.index = static_cast<int>(leadingNumber(index));
    record.rateDigit = static_cast<int>(leadingNumber(rate));
    record.text = readText(reader);
    record.transmitterId = readTransmitterId(reader);
    // Only the trailing byte's arrival counts, not its value.
    if (reader.broken() || !reader.byte())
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
std::optional<std::string> readEscalation(FieldReader& reader) {
    if (reader.broken())
        return std::nullopt;
    std::string field = reader.field(kCapcodeWidth);
    if (field.size() < kCapcodeWidth)
        return std::nullopt;
    return isEscalationCapcode(field) ? field : std::string();
}

// Reads a download settings record after its kind byte and reports what it
// sets; false when it was cut short.
bool readSettings(FieldReader& reader, DownloadEvents& events) {
    DownloadSettings settings;
    reader.byte(); // the first byte means nothing to us
    if (!reader.broken()) {
        if (const auto fault = reader.byte())
            settings.faultHours = static_cast<std::int8_t>(*fault);
    }
    settings.level1 = readEscalation(reader);
    if (settings.level1)
        settings.level2 = readEscalation(reader);
    events.settings(settings);
    return settings.level2.has_value();
}

} // namespace

DownloadEnd readDownload(ByteSource& line, DownloadEvents& events) {
    for (;;) {
        FieldReader reader(line);
        const auto kind = reader.byte();
        if (!kind)
            return reader.lineLost() ? DownloadEnd::LineLost : DownloadEnd::Silent;
        switch (*kind) {
        case kEot:
            return DownloadEnd::Complete;
        case kAbort:
            return DownloadEnd::Aborted;
        case kEnq:
            if (!readSettings(reader, events))
                return reader.lineLost() ? DownloadEnd::LineLost : DownloadEnd::SettingsCut;
            break;
        case kSoh: {
            const auto record = readRecord(reader);
            if (!record)
                return reader.lineLost() ? DownloadEnd::LineLost : DownloadEnd::RecordCut;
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
