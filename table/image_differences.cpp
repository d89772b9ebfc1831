#include "image_differences.h"

#include "codepage.h"
#include "entry_fields.h"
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

// A field's value as a difference shows it.
std::string shown(const EntryField& field, const EntryValues& entry) {
    switch (field.kind) {
    case FieldKind::Text:
        return quoted(entry.*field.text);
    case FieldKind::Rate:
        return rateWord(entry.rate);
    case FieldKind::Flag:
        break;
    }
    return flagText(entry.*field.flag);
}

std::string shown(const SettingField& field, const GlobalSettings& settings) {
    return field.kind == SettingKind::Flag ? flagText(settings.*field.flag)
                                           : quoted(settings.*field.text);
}

// Every field in the catalogue's order whose value shows differently.
template <typename Fields, typename Values>
void compare(std::vector<FieldDifference>& out, std::optional<int> index, const Fields& fields,
             const Values& expected, const Values& device) {
    for (const auto& field : fields) {
        std::string expectedShown = shown(field, expected);
        std::string deviceShown = shown(field, device);
        if (expectedShown != deviceShown)
            out.push_back(
                {index, std::string(field.name), std::move(expectedShown), std::move(deviceShown)});
    }
}

} // namespace

std::vector<FieldDifference> imageDifferences(const DeviceImage& expected,
                                              const DeviceImage& device) {
    std::vector<FieldDifference> out;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
        compare(out, index, kEntryFields, EntryValues::of(expected.table, index),
                EntryValues::of(device.table, index));
    compare(out, std::nullopt, kSettingFields, expected.settings, device.settings);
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

DeviceImage withFieldsTaken(const DeviceImage& image, const DeviceImage& other,
                            const std::vector<FieldDifference>& chosen) {
    DeviceImage taken = image;
    for (const FieldDifference& difference : chosen) {
        if (!difference.index) {
            if (const SettingField* setting = settingFieldNamed(difference.field))
                copyField(*setting, taken.settings, other.settings);
            continue;
        }
        const int index = *difference.index;
        const EntryField* field = entryFieldNamed(difference.field);
        if (!field || !TransmitterTable::isIndex(index))
            continue;
        EntryValues entry = EntryValues::of(taken.table, index);
        copyField(*field, entry, EntryValues::of(other.table, index));
        entry.storeInto(taken.table, index);
    }
    return taken;
}

} // namespace kestrix
