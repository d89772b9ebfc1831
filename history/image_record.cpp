/*
 * Turns device images into what a history record holds of them: a hash, and a list of changed
 * fields. Both hashes are taken over the text that writeTableFile gives, the one for a send after
 * expectedAfterSend has worked out the image. An image that cannot be converted gives an empty
 * hash instead of an exception.
 */
#include "image_record.h"

#include "entry_fields.h"
#include "expected_after_send.h"
#include "image_differences.h"
#include "number_text.h"
#include "sha256.h"
#include "table_file.h"

#include <algorithm>

namespace kestrix {

namespace {

// The name must be one that kEntryFields holds, as the iterator found is dereferenced as it is.
const EntryField& entryFieldNamed(const std::string& name) {
    return *std::find_if(kEntryFields.begin(), kEntryFields.end(),
                         [&name](const EntryField& field) { return field.name == name; });
}

const SettingField& settingFieldNamed(const std::string& name) {
    return *std::find_if(kSettingFields.begin(), kSettingFields.end(),
                         [&name](const SettingField& field) { return field.name == name; });
}

} // namespace

std::string imageSha256(const DeviceImage& image) {
    try {
        return sha256Hex(writeTableFile(image));
    } catch (const TableFileError&) {
        return {};
    }
}

std::string sentImageSha256(const DeviceImage& image) {
    try {
        // A TableFileError is already caught inside imageSha256, so only expectedAfterSend's
        // ConversionError is left to handle here.
        return imageSha256(expectedAfterSend(image));
    } catch (const ConversionError&) {
        return {};
    }
}

std::vector<HistoryChange> imageChanges(const DeviceImage& previous, const DeviceImage& current) {
    std::vector<HistoryChange> changes;
    for (const FieldDifference& difference : imageDifferences(previous, current)) {
        // Tests whether there is an index, not its value: index 0 would still be an entry, and
        // only a missing one means a global setting.
        if (difference.index) {
            const EntryField& field = entryFieldNamed(difference.field);
            changes.push_back(
                {difference.index, difference.field,
                 fieldText(field, EntryValues::of(previous.table, *difference.index)),
                 fieldText(field, EntryValues::of(current.table, *difference.index))});
        } else {
            const SettingField& field = settingFieldNamed(difference.field);
            changes.push_back({std::nullopt, difference.field,
                               settingText(field, previous.settings),
                               settingText(field, current.settings)});
        }
    }
    return changes;
}

} // namespace kestrix
