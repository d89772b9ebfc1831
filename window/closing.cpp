/*
 * Decides whether the window may close now, later or not at all. allowsClose() answers a request
 * to close: during a transfer it only notes the request, which transferEnded() takes up by closing
 * the window anew; otherwise settleUnsavedChanges() asks the user about changes. The document is
 * held by reference and has to outlive this object.
 */
#include "closing.h"

#include "device_document.h"
#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace kestrix {

WindowClosing::WindowClosing(QWidget* window, const DeviceDocument& document, TableSaver save)
    : window_(window), document_(document), save_(std::move(save)) {}

bool WindowClosing::allowsClose(bool transferRunning) {
    if (!transferRunning)
        return settleUnsavedChanges();
    closeAfterTransfer_ = true;
    return false;
}

void WindowClosing::transferEnded() {
    // The flag is cleared before close() runs, so a request counts once: if the user then cancels,
    // the end of the next transfer does not close the window.
    if (std::exchange(closeAfterTransfer_, false))
        window_->close();
}

// Save comes first and is the default, as in other desktop programs; Esc
// cancels.
bool WindowClosing::settleUnsavedChanges() {
    if (!document_.hasUnsavedChanges())
        return true;
    QMessageBox question(
        QMessageBox::Question, kApplicationTitle,
        QCoreApplication::translate("kestrix::WindowClosing",
                                    "The table has changes that were neither sent nor saved.\n"
                                    "Save them before closing?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_);
    question.button(QMessageBox::Save)
        ->setAccessibleDescription(QCoreApplication::translate(
            "kestrix::WindowClosing", "Saves the table in a file as Save Table... does, then "
                                      "closes Kestrix."));
    question.button(QMessageBox::Discard)
        ->setAccessibleDescription(QCoreApplication::translate(
            "kestrix::WindowClosing", "Closes Kestrix; the changes are lost."));
    question.button(QMessageBox::Cancel)
        ->setAccessibleDescription(QCoreApplication::translate(
            "kestrix::WindowClosing", "Keeps the window open with its changes."));
    question.setDefaultButton(QMessageBox::Save);
    question.setEscapeButton(QMessageBox::Cancel);
    switch (question.exec()) {
    case QMessageBox::Save: {
        // Starts as false, so only a save_() that returned true lets the window close.
        bool saved = false;
        runGuarded(window_, [&] { saved = save_(); });
        return saved;
    }
    case QMessageBox::Discard:
        return true;
    // Cancel arrives here, and so does dismissing the box, which counts as its escape button.
    default:
        return false;
    }
}

} // namespace kestrix
