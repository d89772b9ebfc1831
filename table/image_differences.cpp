#include "image_differences.h"

#include "codepage.h"
#include "message_quote.h"
#include "rate_words.h"
#include "utf8_text.h"

#include <set>
#include <string_view>

namespace kestrix {

namespace {

// A table text (Windows-1252) as UTF-8 in quotes, its control bytes written
// out so that a device's text cannot steer the terminal.
std::string quoted(std::string_view text) {
    return quotedForMessage(toUtf8(fromCodePage(text)));
}

// A flag as a table file writes it.
std::string flag(bool on) {
    return on ? "1" : "0";
}

// Collects the differing fields of one entry, or of the settings when there is
// no index.
class DifferenceList {
public:
    DifferenceList(std::vector<FieldDifference>& out, std::optional<int> index)
        : out_(out), index_(index) {}

    void compare(const char* field, const std::string& expected, const std::string& device) {
        if (expected != device)
            out_.push_back({index_, field, expected, device});
    }

private:
    std::vector<FieldDifference>& out_;
    std::optional<int> index_;
};

void compareEntry(std::vector<FieldDifference>& out, const TransmitterTable& expected,
                  const TransmitterTable& device, int index) {
    DifferenceList entry(out, index);
    entry.compare("rate", rateWord(expected.rate(index)), rateWord(device.rate(index)));
    entry.compare("disabled", flag(expected.disabled(index)), flag(device.disabled(index)));
    entry.compare("pendant", flag(expected.pendant(index)), flag(device.pendant(index)));
    entry.compare("capcode", quoted(expected.capcode(index)), quoted(device.capcode(index)));
    entry.compare("text", quoted(expected.text(index)), quoted(device.text(index)));
    entry.compare("transmitter ID", quoted(expected.transmitterId(index)),
                  quoted(device.transmitterId(index)));
}

void compareSettings(std::vector<FieldDifference>& out, const GlobalSettings& expected,
                     const GlobalSettings& device) {
    DifferenceList settings(out, std::nullopt);
    settings.compare("fault hours", quoted(expected.faultHours), quoted(device.faultHours));
    settings.compare("level 1", quoted(expected.level1), quoted(device.level1));
    settings.compare("level 2", quoted(expected.level2), quoted(device.level2));
    settings.compare("version 2.4", flag(expected.version24), flag(device.version24));
}

} // namespace

std::vector<FieldDifference> imageDifferences(const DeviceImage& expected,
                                              const DeviceImage& device) {
    std::vector<FieldDifference> out;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
        compareEntry(out, expected.table, device.table, index);
    compareSettings(out, expected.settings, device.settings);
    return out;
}

int differingItemCount(const std::vector<FieldDifference>& differences) {
    std::set<int> entries;
    int settings = 0;
    for (const FieldDifference& difference : differences) {
        if (difference.index)
            entries.insert(*difference.index);
        else
            ++settings;
    }
    return static_cast<int>(entries.size()) + settings;
}

} // namespace kestrix
