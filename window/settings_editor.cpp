// The global settings: the fault time in FltTxt (stepped by FltUD), the two
// escalation capcodes in Lev1Txt and Lev2Txt, and the version switch VersCk.
// Every change in them goes into the document; a load, an opened file or an
// undo puts the document's settings back into them, which is not the user's change.

#include "tform1.h"
#include "ui_tform1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

QString shownText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

// The edits change by typing and by FltUD's steps alike, so every change of
// their text counts; the box by its toggling.
void TForm1::connectSettings() {
    connect(ui->FltTxt, &QLineEdit::textChanged, this, guarded(&TForm1::FltTxtChange));
    connect(ui->Lev1Txt, &QLineEdit::textChanged, this, guarded(&TForm1::Lev1TxtChange));
    connect(ui->Lev2Txt, &QLineEdit::textChanged, this, guarded(&TForm1::Lev2TxtChange));
    connect(ui->VersCk, &QCheckBox::toggled, this, guarded(&TForm1::VersCkClick));
}

void TForm1::FltTxtChange() {
    forwardEdit([this] { document_.setFaultHours(textOf(ui->FltTxt)); });
}

void TForm1::Lev1TxtChange() {
    forwardEdit([this] { document_.setLevel1(textOf(ui->Lev1Txt)); });
}

void TForm1::Lev2TxtChange() {
    forwardEdit([this] { document_.setLevel2(textOf(ui->Lev2Txt)); });
}

void TForm1::VersCkClick() {
    forwardEdit([this] { document_.setVersion24(ui->VersCk->isChecked()); });
}

void TForm1::showSettings() {
    const QScopedValueRollback<bool> showing(showing_, true);
    const kestrix::GlobalSettings& settings = document_.settings();
    ui->FltTxt->setText(shownText(settings.faultHours));
    ui->Lev1Txt->setText(shownText(settings.level1));
    ui->Lev2Txt->setText(shownText(settings.level2));
    ui->VersCk->setChecked(settings.version24);
}
