// libFuzzer target: the input is the stream the device sends after the
// download command, where each pair of bytes 0xFE 0xFE stands for a moment of
// silence on the line that cuts the read under way short. Every record the
// parser reports is checked and stored into a table. The same bursts are fed
// to the parser once more in chunks of random sizes drawn from the input,
// which must give the same records and the same end. Whatever follows the end
// of the download, up to the next silence, then tweaks the table's flags and
// rate codes, and the table is planned as an upload both with and without
// pendants on the wire, with every upload record checked against its layout.
// A broken check aborts, which the fuzzer reports with the input.

#include "chunked_download.h"
#include "download_parser.h"
#include "download_store.h"
#include "fuzz_checks.h"
#include "memory_stream.h"
#include "number_text.h"
#include "protocol_bytes.h"
#include "upload_records.h"

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace kestrix;
using namespace kestrix::protocol;
using fuzz::require;

// Two of these in a row mark a silence; the byte means nothing to the parser.
constexpr std::uint8_t kSilenceMark = 0xFE;
// Bytes of the tail after the download that set one entry: two for the index,
// one for the disabled flag (low bit) and a rate code (the rest, signed).
constexpr std::size_t kTweakSize = 3;
// The smallest and largest upload record: one and 25 text bytes.
constexpr std::size_t kShortestRecord = 26;
constexpr std::size_t kLongestRecord = 50;
// What a text must be read as when the table holds none for a disabled entry.
constexpr std::string_view kBlankText = "            ";

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class CheckingStore : public DownloadEvents {
public:
    explicit CheckingStore(TransmitterTable& table) : table_(table) {}

    void record(const DownloadRecord& record) override {
        require(TransmitterTable::isIndex(record.index));
        require(record.rateDigit >= 0 && record.rateDigit <= 9);
        require(record.capcode.size() == kCapcodeWidth);
        require(record.text.size() <= kTextMaxLength);
        require(record.text.find('\r') == std::string::npos);
        require(record.transmitterId.size() < TransmitterTable::kTransmitterIdCapacity);
        require(parseStrictInt(record.transmitterId).has_value());
        storeDownloadRecord(table_, record);
    }

    void settings(const DownloadSettings& settings) override {
        for (const auto& level : {settings.level1, settings.level2}) {
            if (level && !level->empty())
                require(level->size() == kCapcodeWidth && allDigits(*level) && *level != "0000000");
        }
        require(settings.level1 || !settings.level2);
    }

private:
    TransmitterTable& table_;
};

// Splits the input into the bursts the line brings between silences.
std::vector<std::vector<std::uint8_t>> burstsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::vector<std::uint8_t>> bursts(1);
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] == kSilenceMark && at + 1 < size && data[at + 1] == kSilenceMark) {
            bursts.emplace_back();
            ++at;
        } else {
            bursts.back().push_back(data[at]);
        }
    }
    return bursts;
}

// Passes every event to two receivers.
class Both : public DownloadEvents {
public:
    Both(DownloadEvents& first, DownloadEvents& second) : first_(first), second_(second) {}
    void record(const DownloadRecord& record) override {
        first_.record(record);
        second_.record(record);
    }
    void settings(const DownloadSettings& settings) override {
        first_.settings(settings);
        second_.settings(settings);
    }

private:
    DownloadEvents& first_;
    DownloadEvents& second_;
};

// Every record and settings record reported, in order.
class RecordedEvents : public DownloadEvents {
public:
    void record(const DownloadRecord& record) override { events.emplace_back(record); }
    void settings(const DownloadSettings& settings) override { events.emplace_back(settings); }

    std::vector<std::variant<DownloadRecord, DownloadSettings>> events;
};

// The longest chunk the line's reader hands over at once here: longer than
// any field, so that chunks span fields and records.
constexpr std::size_t kLongestChunk = 64;

void tweakTable(TransmitterTable& table, ByteSource& rest) {
    std::array<std::uint8_t, kTweakSize> tweak{};
    while (rest.read(tweak).count == kTweakSize) {
        const int index = ((tweak[0] << 8) | tweak[1]) % TransmitterTable::kEntryCount;
        table.setDisabled(index, (tweak[2] & 1) != 0);
        table.setRate(index, static_cast<std::int8_t>(tweak[2]) >> 1);
    }
}

std::string_view textOf(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()) + from, to - from);
}

void checkRecord(const TransmitterTable& table, const PlannedRecord& record) {
    const std::vector<std::uint8_t>& bytes = record.bytes;
    require(bytes.size() >= kShortestRecord && bytes.size() <= kLongestRecord);
    const std::size_t textEnd = bytes.size() - 12;
    require(bytes[0] == kSoh && bytes[4] == kStx);
    require(toIntOr(textOf(bytes, 1, 4), -1) == record.index);
    require(allDigits(textOf(bytes, 5, 13)));
    const std::string_view text = table.text(record.index);
    require(textOf(bytes, 13, textEnd) == (text.empty() ? kBlankText : text));
    require(bytes[textEnd] == kEot && bytes[textEnd + 1] == kCr);
    require(allDigits(textOf(bytes, textEnd + 2, bytes.size() - 1)));
    require(bytes.back() == kCr);
    require(record.rateAfter >= 0 && record.rateAfter <= 5);
}

void checkUpload(const TransmitterTable& table, bool pendantsOnWire) {
    int previous = -1;
    for (const PlannedRecord& record : planUpload(table, pendantsOnWire)) {
        require(record.index > previous);
        previous = record.index;
        checkRecord(table, record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::vector<std::uint8_t>> bursts = burstsOf(data, size);
    MemorySource line(bursts);
    TransmitterTable table;
    CheckingStore store(table);
    RecordedEvents fieldByField;
    Both both(store, fieldByField);
    const DownloadEnd end = readDownload(line, both);
    std::minstd_rand random(fuzz::seedOf(data, size));
    std::uniform_int_distribution<std::size_t> chunkSizes(1, kLongestChunk);
    RecordedEvents chunked;
    const auto chunkedEnd =
        testing::feedInChunks(bursts, chunked, [&] { return chunkSizes(random); });
    require(chunkedEnd == end && chunked.events == fieldByField.events);
    tweakTable(table, line);
    checkUpload(table, true);
    checkUpload(table, false);
    return 0;
}
