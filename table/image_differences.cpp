#include "image_differences.h"

#include "codepage.h"
#include "entry_fields.h"
#include "entry_use.h"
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

// Every field in the catalogue's order whose value shows differently; of an
// entry, only the fields that compared() takes.
template <typename Fields, typename Values, typename Taken>
void compare(std::vector<FieldDifference>& out, std::optional<int> index, const Fields& fields,
             const Values& expected, const Values& device, const Taken& taken) {
    for (const auto& field : fields) {
        if (!taken(field))
            continue;
        std::string expectedShown = shown(field, expected);
        std::string deviceShown = shown(field, device);
        if (expectedShown != deviceShown)
            out.push_back(
                {index, std::string(field.name), std::move(expectedShown), std::move(deviceShown)});
    }
}

// The fields of the entry at index that count: all of them when either image
// sends the entry; else only its ID and capcode, which it may hold unsent.
// The rate and the flags of an entry that no send writes are in use nowhere
// (the editor gives every entry it shows a rate).
auto comparedFields(const DeviceImage& expected, const DeviceImage& device, int index) {
    const bool sent = entryUse(expected.table, index) == EntryUse::Sent ||
                      entryUse(device.table, index) == EntryUse::Sent;
    return [sent](const EntryField& field) { return sent || field.kind == FieldKind::Text; };
}

} // namespace

std::vector<FieldDifference> imageDifferences(const DeviceImage& expected,
                                              const DeviceImage& device) {
    std::vector<FieldDifference> out;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
        compare(out, index, kEntryFields, EntryValues::of(expected.table, index),
                EntryValues::of(device.table, index), comparedFields(expected, device, index));
    compare(out, std::nullopt, kSettingFields, expected.settings, device.settings,
            [](const SettingField&) { return true; });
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
