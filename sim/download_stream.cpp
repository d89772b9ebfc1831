#include "download_stream.h"

#include "wire.h"

#include <array>
#include <cstdio>
#include <string>

namespace kestrix::sim {

namespace {

// Stray bytes that are no record kind, sent between records under --garbage.
constexpr std::array<std::uint8_t, 4> kGarbage{0x0D, 0x0A, 0x00, 'x'};

using Bytes = std::vector<std::uint8_t>;

void append(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::string indexDigits(int index) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", index);
    return digits;
}

// A record has six fields after SOH; sending all of them means no cut.
constexpr std::size_t kRecordFieldCount = 6;

// The fields of one record after SOH, in order, each as it goes out.
std::array<std::string, kRecordFieldCount> recordFields(int index, const Entry& entry) {
    return {indexDigits(index),  std::string(1, entry.rate),
            entry.capcode,       entry.text + static_cast<char>(kCr),
            entry.transmitterId, std::string(1, static_cast<char>(kRecordTrailer))};
}

// How many fields of a record go out before a cut at cutAt.
std::size_t fieldsBefore(const std::optional<RecordField>& cutAt) {
    return cutAt ? static_cast<std::size_t>(*cutAt) : kRecordFieldCount;
}

// Appends the first fieldCount fields of the record; true when that is all of it.
bool appendRecord(Bytes& out, int index, const Entry& entry, std::size_t fieldCount) {
    out.push_back(kSoh);
    const auto fields = recordFields(index, entry);
    for (std::size_t field = 0; field < fieldCount; ++field)
        append(out, fields[field]);
    return fieldCount == kRecordFieldCount;
}

void appendSettings(Bytes& out, const Settings& settings) {
    out.push_back(kEnq);
    out.push_back(kSettingsLead);
    out.push_back(settings.faultHours);
    append(out, settings.level1);
    append(out, settings.level2);
}

} // namespace

std::vector<std::uint8_t> downloadStream(const Memory& memory, const Faults& faults) {
    Bytes out;
    int sent = 0;
    // Only the first record is cut; every later one goes out whole.
    std::size_t fieldCount = fieldsBefore(faults.cutRecordAt);
    for (int index = 0; index < kIndexCount; ++index) {
        const std::optional<Entry>& entry = memory.entries[static_cast<std::size_t>(index)];
        if (!entry)
            continue;
        if (faults.abortAfterRecords && sent == *faults.abortAfterRecords) {
            out.push_back(kAbort);
            return out;
        }
        if (faults.garbageBetweenRecords)
            out.insert(out.end(), kGarbage.begin(), kGarbage.end());
        if (!appendRecord(out, index, *entry, fieldCount))
            return out;
        fieldCount = kRecordFieldCount;
        ++sent;
    }
    if (faults.abortAfterRecords) {
        out.push_back(kAbort); // fewer records than asked for: abort in place of the settings
        return out;
    }
    if (fieldCount != kRecordFieldCount)
        return out; // no record to cut: silent where it would have been
    appendSettings(out, memory.settings);
    out.push_back(kEot);
    return out;
}

} // namespace kestrix::sim
