#include "settings_editor.h"

#include "device_document.h"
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
    : ui_(ui), document_(document) {
    document_.addObserver(this);
}

SettingsEditor::~SettingsEditor() {
    document_.removeObserver(this);
}

void SettingsEditor::faultHoursChanged() {
    echo_.forwarding([this] { document_.setFaultHours(textOf(ui_.FltTxt)); });
}

void SettingsEditor::level1Changed() {
    echo_.forwarding([this] { document_.setLevel1(textOf(ui_.Lev1Txt)); });
}

void SettingsEditor::level2Changed() {
    echo_.forwarding([this] { document_.setLevel2(textOf(ui_.Lev2Txt)); });
}

void SettingsEditor::versionClicked() {
    echo_.forwarding([this] { document_.setVersion24(ui_.VersCk->isChecked()); });
}

void SettingsEditor::showSettings() {
    echo_.showing([this] {
        const GlobalSettings& settings = document_.settings();
        ui_.FltTxt->setText(shownText(settings.faultHours));
        ui_.Lev1Txt->setText(shownText(settings.level1));
        ui_.Lev2Txt->setText(shownText(settings.level2));
        ui_.VersCk->setChecked(settings.version24);
    });
}

// A record of a load that ticks the version switch shows at once, as does an
// undo of a setting or an opened file.
void SettingsEditor::documentChanged(const DocumentChange& change) {
    if (change.settings && !echo_.isEcho())
        showSettings();
}

} // namespace kestrix
