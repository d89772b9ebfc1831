#pragma once

#include "device_image.h"
#include "entry_values.h"
#include "translatable.h"
#include "transmitter_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kestrix {

// The catalogue of an entry's fields and of the global settings: each
// described once, and every place that handles them all (table files, the
// differences of verify and compare, the grid's columns) goes through it, so
// that a field is added by adding it here.

// What kind of value a field holds, which decides how it is written, read,
// shown and compared.
enum class FieldKind {
    Text, // bytes in the table's code page, at most its width
    Rate, // a rate code, written as a word (slow, medium, fast, none)
    Flag, // a tick, written as 0 or 1
};

// The context under which the window translates the fields' titles and nouns.
inline constexpr char kEntryFieldsContext[] = "kestrix::EntryFields";

struct EntryField {
    // As table files, differences, --json and the history name it.
    std::string_view name;
    // The grid's column title, which the window shows translated and the
    // report in English.
    const char* title;
    // What a message calls a value of it: "a pager capcode takes ...".
    const char* noun;
    FieldKind kind;
    // A text's longest value, in characters; 0 for other kinds.
    std::size_t width = 0;
    // A text of digits that a spreadsheet would otherwise take for a number.
    bool numberLike = false;
    // Where the value stands in an entry: the text or the flag, by kind.
    std::string EntryValues::*text = nullptr;
    bool EntryValues::*flag = nullptr;
};

// The fields of an entry in the order of a table file's columns and the grid's.
inline constexpr std::array<EntryField, 6> kEntryFields = {{
    {"transmitter id", KESTRIX_TRANSLATABLE("kestrix::EntryFields", "Transmitter ID"),
     KESTRIX_TRANSLATABLE("kestrix::EntryFields", "a transmitter ID"), FieldKind::Text,
     TransmitterTable::kTransmitterIdCapacity - 1, true, &EntryValues::transmitterId},
    {"capcode", KESTRIX_TRANSLATABLE("kestrix::EntryFields", "Pager Capcode"),
     KESTRIX_TRANSLATABLE("kestrix::EntryFields", "a pager capcode"), FieldKind::Text,
     TransmitterTable::kCapcodeCapacity - 1, true, &EntryValues::capcode},
    {"text", KESTRIX_TRANSLATABLE("kestrix::EntryFields", "Text"),
     KESTRIX_TRANSLATABLE("kestrix::EntryFields", "a text"), FieldKind::Text,
     TransmitterTable::kTextCapacity - 1, false, &EntryValues::text},
    {"rate", KESTRIX_TRANSLATABLE("kestrix::EntryFields", "Rate"),
     KESTRIX_TRANSLATABLE("kestrix::EntryFields", "a rate"), FieldKind::Rate},
    {"disabled", KESTRIX_TRANSLATABLE("kestrix::EntryFields", "Disabled"),
     KESTRIX_TRANSLATABLE("kestrix::EntryFields", "a tick"), FieldKind::Flag, 0, false, nullptr,
     &EntryValues::disabled},
    {"pendant", KESTRIX_TRANSLATABLE("kestrix::EntryFields", "Pendant"),
     KESTRIX_TRANSLATABLE("kestrix::EntryFields", "a tick"), FieldKind::Flag, 0, false, nullptr,
     &EntryValues::pendant},
}};

// The global settings, each one row of a table file's settings.
enum class SettingKind {
    Hours,   // a whole number of hours
    Capcode, // an escalation capcode: empty, or a number of at most 7 characters
    Flag,    // a tick, written as 0 or 1
};

struct SettingField {
    // As table files, differences, --json and the history name it.
    std::string_view name;
    SettingKind kind;
    // What the setting does in the unit, in a sentence for the installer.
    std::string_view meaning;
    // Where the value stands in the settings: the text or the flag, by kind.
    std::string GlobalSettings::*text = nullptr;
    bool GlobalSettings::*flag = nullptr;
};

// The settings in the order of a table file's settings rows.
inline constexpr std::array<SettingField, 4> kSettingFields = {{
    {"fault hours", SettingKind::Hours,
     "The unit's fault time, in whole hours from 1 to 30; 0 switches it off.",
     &GlobalSettings::faultHours},
    {"level 1", SettingKind::Capcode,
     "The pager a call that is not answered escalates to first; empty for none.",
     &GlobalSettings::level1},
    {"level 2", SettingKind::Capcode,
     "The pager a call still not answered escalates to next; empty for none.",
     &GlobalSettings::level2},
    {"version 2.4", SettingKind::Flag,
     "The unit has firmware 2.4 or later, which knows pendant transmitters.", nullptr,
     &GlobalSettings::version24},
}};

// The field or setting of that name; null when the catalogue has none.
template <typename Field, std::size_t Count>
constexpr const Field* fieldNamed(const std::array<Field, Count>& fields, std::string_view name) {
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [name](const Field& field) { return field.name == name; });
    return found == fields.end() ? nullptr : &*found;
}
constexpr const EntryField* entryFieldNamed(std::string_view name) {
    return fieldNamed(kEntryFields, name);
}
constexpr const SettingField* settingFieldNamed(std::string_view name) {
    return fieldNamed(kSettingFields, name);
}

// Each field and setting by name, for the controls that edit one of them. A
// name the catalogue lacks does not compile.
inline constexpr const EntryField& kTransmitterIdField = *entryFieldNamed("transmitter id");
inline constexpr const EntryField& kCapcodeField = *entryFieldNamed("capcode");
inline constexpr const EntryField& kTextField = *entryFieldNamed("text");
inline constexpr const EntryField& kRateField = *entryFieldNamed("rate");
inline constexpr const EntryField& kDisabledField = *entryFieldNamed("disabled");
inline constexpr const EntryField& kPendantField = *entryFieldNamed("pendant");
inline constexpr const SettingField& kFaultHoursSetting = *settingFieldNamed("fault hours");
inline constexpr const SettingField& kLevel1Setting = *settingFieldNamed("level 1");
inline constexpr const SettingField& kLevel2Setting = *settingFieldNamed("level 2");
inline constexpr const SettingField& kVersion24Setting = *settingFieldNamed("version 2.4");

// One value of a field or setting, by its kind: the bytes of a text (a
// setting's number or capcode too), a rate code, a tick.
using FieldValue = std::variant<std::string, std::int32_t, bool>;

// The value the field (or setting) holds.
FieldValue fieldValue(const EntryField& field, const EntryValues& entry);
FieldValue fieldValue(const SettingField& field, const GlobalSettings& settings);
// Gives the field (or setting) the value, which is of its kind, and leaves the
// others as they are; a value of another kind throws std::bad_variant_access.
void setFieldValue(const EntryField& field, EntryValues& entry, FieldValue value);
void setFieldValue(const SettingField& field, GlobalSettings& settings, FieldValue value);

// Consecutive edits of a text (or of a setting typed into its edit) are
// typing, which the undo history takes as one step; a rate or a tick is a
// click, each its own step.
constexpr bool isTyped(const EntryField& field) {
    return field.kind == FieldKind::Text;
}
constexpr bool isTyped(const SettingField& field) {
    return field.kind != SettingKind::Flag;
}

// A flag as files and differences write it.
std::string flagText(bool on);

// A field's value as a table file's cell holds it before any guard against
// spreadsheets: a text as UTF-8 with its control bytes as their pictures
// (ESC as U+241B), a rate as its word, a flag as 0 or 1, a setting's number
// as its text. The history keeps the values of a change so.
std::string fieldText(const EntryField& field, const EntryValues& entry);
std::string settingText(const SettingField& field, const GlobalSettings& settings);

// Gives to the value that from holds in the field (or setting), and leaves
// its other values as they are: what taking a compared file's value does.
void copyField(const EntryField& field, EntryValues& to, const EntryValues& from);
void copyField(const SettingField& field, GlobalSettings& to, const GlobalSettings& from);

} // namespace kestrix
