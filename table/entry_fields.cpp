#include "entry_fields.h"

#include "cell_text.h"
#include "codepage.h"
#include "rate_words.h"
#include "utf8_text.h"

namespace kestrix {

namespace {

std::string cellText(std::string_view tableBytes) {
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
    return flagText(entry.*field.flag);
}

std::string settingText(const SettingField& field, const GlobalSettings& settings) {
    return field.kind == SettingKind::Flag ? flagText(settings.*field.flag) : settings.*field.text;
}

} // namespace kestrix
