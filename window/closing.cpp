// Closing the window: a transfer is never torn down mid-record, so closing
// waits for its end; changes that were neither sent nor saved are discarded
// only when the user says so.

#include "tform1.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

void TForm1::closeEvent(QCloseEvent* event) {
    if (!isTransferRunning()) {
        if (!mayDiscardChanges())
            return event->ignore();
        return QMainWindow::closeEvent(event);
    }
    closeAfterTransfer_ = true;
    event->ignore();
}

// True when the window may close: nothing unsaved, or the user lets it go.
bool TForm1::mayDiscardChanges() {
    if (!document_.hasUnsavedChanges())
        return true;
    QMessageBox question(QMessageBox::Question, kestrix::kApplicationTitle,
                         tr("The table has changes that were neither sent nor saved.\n"
                            "Discard them and close?"),
                         QMessageBox::Discard | QMessageBox::Cancel, this);
    question.button(QMessageBox::Discard)
        ->setAccessibleDescription(tr("Closes Kestrix; the changes are lost."));
    question.button(QMessageBox::Cancel)
        ->setAccessibleDescription(tr("Keeps the window open with its changes."));
    question.setDefaultButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Discard;
}
