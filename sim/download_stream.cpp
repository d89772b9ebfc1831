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

// The fields of one record after SOH, in order, each as it goes out.
std::array<std::string, 6> recordFields(int index, const Entry& entry) {
    return {indexDigits(index),  std::string(1, entry.rate),
            entry.capcode,       entry.text + static_cast<char>(kCr),
            entry.transmitterId, std::string(1, static_cast<char>(kRecordTrailer))};
}

// Appends the record; with a cut it stops before that field and returns false.
bool appendRecord(Bytes& out, int index, const Entry& entry, std::optional<RecordField> cutAt) {
    out.push_back(kSoh);
    const std::array<std::string, 6> fields = recordFields(index, entry);
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (cutAt && static_cast<std::size_t>(*cutAt) == field)
            return false;
        append(out, fields[field]);
    }
    return true;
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
    std::optional<RecordField> cutAt = faults.cutRecordAt;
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
        if (!appendRecord(out, index, *entry, cutAt))
            return out;
        cutAt.reset();
        ++sent;
    }
    if (faults.abortAfterRecords) {
        out.push_back(kAbort); // fewer records than asked for: abort in place of the settings
        return out;
    }
    if (cutAt)
        return out; // no record to cut: silent where it would have been
    appendSettings(out, memory.settings);
    out.push_back(kEot);
    return out;
}

} // namespace kestrix::sim
