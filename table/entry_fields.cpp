/*
 * Reads, sets and copies a single value of an entry or of the global settings, as a catalogue
 * description directs. The kind decides which member pointer may be followed; a rate has none and
 * is reached directly. fieldValue and setFieldValue carry the stored value, while fieldText and
 * settingText give its written form.
 */
#include "entry_fields.h"

#include "cell_text.h"
#include "codepage.h"
#include "rate_words.h"
#include "utf8_text.h"

#include <utility>

namespace kestrix {

namespace {

std::string cellText(std::string_view tableBytes) {
    // Decoding has to come first, because the pictures exist in UTF-16 but not in the code page.
    return toUtf8(withControlPictures(fromCodePage(tableBytes)));
}

} // namespace

std::string flagText(bool on) {
    return on ? "1" : "0";
}

std::string fieldText(const EntryField& field, const EntryValues& entry) {
    switch (field.kind) {
    case FieldKind::Text:
        return cellText(entry.*field.text);
    case FieldKind::Rate:
        return rateWord(entry.rate);
    case FieldKind::Flag:
        break;
    }
    // Only flags may get here: for the other kinds the flag pointer is null. A new kind needs its
    // own case above.
    return flagText(entry.*field.flag);
}

std::string settingText(const SettingField& field, const GlobalSettings& settings) {
    return field.kind == SettingKind::Flag ? flagText(settings.*field.flag) : settings.*field.text;
}

FieldValue fieldValue(const EntryField& field, const EntryValues& entry) {
    switch (field.kind) {
    case FieldKind::Text:
        return entry.*field.text;
    case FieldKind::Rate:
        return entry.rate;
    case FieldKind::Flag:
        break;
    }
    return entry.*field.flag;
}

FieldValue fieldValue(const SettingField& field, const GlobalSettings& settings) {
    // An if, because bool and std::string have no common type for a conditional expression.
    if (field.kind == SettingKind::Flag)
        return settings.*field.flag;
    return settings.*field.text;
}

void setFieldValue(const EntryField& field, EntryValues& entry, FieldValue value) {
    switch (field.kind) {
    case FieldKind::Text:
        // A value of the wrong kind throws before the entry is touched.
        entry.*field.text = std::get<std::string>(std::move(value));
        return;
    case FieldKind::Rate:
        entry.rate = std::get<std::int32_t>(value);
        return;
    case FieldKind::Flag:
        entry.*field.flag = std::get<bool>(value);
        return;
    }
}

void setFieldValue(const SettingField& field, GlobalSettings& settings, FieldValue value) {
    if (field.kind == SettingKind::Flag)
        settings.*field.flag = std::get<bool>(value);
    else
        settings.*field.text = std::get<std::string>(std::move(value));
}

void copyField(const EntryField& field, EntryValues& to, const EntryValues& from) {
    // The value is copied out before it is set, so both arguments may be the same entry.
    setFieldValue(field, to, fieldValue(field, from));
}

void copyField(const SettingField& field, GlobalSettings& to, const GlobalSettings& from) {
    setFieldValue(field, to, fieldValue(field, from));
}

} // namespace kestrix
