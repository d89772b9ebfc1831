/*
 * Carries the global settings both ways between their controls and the document, using tables that
 * pair each setting with its control. An edit goes in through settingEdited; a settings change
 * made elsewhere arrives in documentChanged and refills all the controls. Both ways run under one
 * echo guard, so neither sets off the other.
 */
#include "settings_editor.h"

#include "device_document.h"
#include "field_controls.h"
#include "ui_tform1.h"

#include <QCheckBox>
#include <QLineEdit>

#include <string>

namespace kestrix {
namespace {

std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

QString shownText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

SettingsEditor::SettingsEditor(Ui::TForm1& ui, DeviceDocument& document)
    : document_(document), edits_{{&kFaultHoursSetting, ui.FltTxt},
                                  {&kLevel1Setting, ui.Lev1Txt},
                                  {&kLevel2Setting, ui.Lev2Txt}},
      boxes_{{&kVersion24Setting, ui.VersCk}} {
    document_.addObserver(this);
}

SettingsEditor::~SettingsEditor() {
    document_.removeObserver(this);
}

void SettingsEditor::settingEdited(const SettingField& setting) {
    // The control is read inside the guard, so while showSettings is filling the controls nothing
    // is read or stored.
    echo_.forwarding([&] { document_.setSetting(setting, valueShown(setting)); });
}

FieldValue SettingsEditor::valueShown(const SettingField& setting) const {
    if (setting.kind == SettingKind::Flag)
        return controlOf(boxes_, setting)->isChecked();
    return textOf(controlOf(edits_, setting));
}

void SettingsEditor::showSettings() {
    echo_.showing([this] {
        const GlobalSettings& settings = document_.settings();
        // The catalogue entry holds a pointer to member, which picks the setting's own field out
        // of settings.
        for (const auto& [setting, edit] : edits_)
            edit->setText(shownText(settings.*setting->text));
        for (const auto& [setting, box] : boxes_)
            box->setChecked(settings.*setting->flag);
    });
}

// A record of a load that ticks the version switch shows at once, as does an
// undo of a setting or an opened file.
void SettingsEditor::documentChanged(const DocumentChange& change) {
    if (change.settings && !echo_.isEcho())
        showSettings();
}

} // namespace kestrix
