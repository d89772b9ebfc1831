// Unsaved changes: the user's own edits to the table or the settings since the
// last complete load or send, save or open. Only signals that come from the
// user count, so that showing an entry (which stores a rate of 0 as slow and
// trims the text) never makes the window ask when it closes.

#include "tform1.h"
#include "ui_tform1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

void TForm1::connectUnsavedTracking() {
    for (QLineEdit* entryEdit : {ui->XmitIDtxt, ui->Captxt, ui->Msgtxt})
        connect(entryEdit, &QLineEdit::textEdited, this, &TForm1::markUnsaved);
    for (QCheckBox* box : {ui->DisableCk, ui->PendCk, ui->VersCk})
        connect(box, &QCheckBox::clicked, this, &TForm1::markUnsaved);
    connect(rateItems_, &QButtonGroup::idClicked, this, &TForm1::markUnsaved);
    // The settings edits change by typing and by FltUD's steps alike; only a
    // load or an open sets them from the program.
    for (QLineEdit* settingEdit : {ui->FltTxt, ui->Lev1Txt, ui->Lev2Txt})
        connect(settingEdit, &QLineEdit::textChanged, this, [this] {
            if (!isTransferRunning() && !showingImage_)
                markUnsaved();
        });
}

void TForm1::markUnsaved() {
    unsaved_ = true;
}

void TForm1::markClean() {
    unsaved_ = false;
}

// True when the window may close: nothing unsaved, or the user lets it go.
bool TForm1::mayDiscardChanges() {
    if (!unsaved_)
        return true;
    QMessageBox question(QMessageBox::Question, kestrix::kApplicationTitle,
                         "The table has changes that were neither sent nor saved.\n"
                         "Discard them and close?",
                         QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setDefaultButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Discard;
}
