#include "entry_fields.h"

#include "cell_text.h"
#include "codepage.h"
#include "rate_words.h"
#include "utf8_text.h"

#include <algorithm>

namespace kestrix {

namespace {

std::string cellText(std::string_view tableBytes) {
    return toUtf8(withControlPictures(fromCodePage(tableBytes)));
}

template <typename Field, std::size_t Count>
const Field* named(const std::array<Field, Count>& fields, std::string_view name) {
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [name](const Field& field) { return field.name == name; });
    return found == fields.end() ? nullptr : &*found;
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
    return flagText(entry.*field.flag);
}

std::string settingText(const SettingField& field, const GlobalSettings& settings) {
    return field.kind == SettingKind::Flag ? flagText(settings.*field.flag) : settings.*field.text;
}

const EntryField* entryFieldNamed(std::string_view name) {
    return named(kEntryFields, name);
}

const SettingField* settingFieldNamed(std::string_view name) {
    return named(kSettingFields, name);
}

void copyField(const EntryField& field, EntryValues& to, const EntryValues& from) {
    switch (field.kind) {
    case FieldKind::Text:
        to.*field.text = from.*field.text;
        return;
    case FieldKind::Rate:
        to.rate = from.rate;
        return;
    case FieldKind::Flag:
        to.*field.flag = from.*field.flag;
        return;
    }
}

void copyField(const SettingField& field, GlobalSettings& to, const GlobalSettings& from) {
    if (field.kind == SettingKind::Flag)
        to.*field.flag = from.*field.flag;
    else
        to.*field.text = from.*field.text;
}

} // namespace kestrix
