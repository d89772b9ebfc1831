#include "entry_fields.h"

#include <algorithm>

namespace kestrix {

namespace {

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
