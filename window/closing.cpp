#include "closing.h"

#include "device_document.h"
#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace kestrix {

WindowClosing::WindowClosing(QWidget* window, const DeviceDocument& document)
    : window_(window), document_(document) {}

bool WindowClosing::allowsClose(bool transferRunning) {
    if (!transferRunning)
        return mayDiscardChanges();
    closeAfterTransfer_ = true;
    return false;
}

void WindowClosing::transferEnded() {
    if (std::exchange(closeAfterTransfer_, false))
        window_->close();
}

bool WindowClosing::mayDiscardChanges() {
    if (!document_.hasUnsavedChanges())
        return true;
    QMessageBox question(
        QMessageBox::Question, kApplicationTitle,
        QCoreApplication::translate("kestrix::WindowClosing",
                                    "The table has changes that were neither sent nor saved.\n"
                                    "Discard them and close?"),
        QMessageBox::Discard | QMessageBox::Cancel, window_);
    question.button(QMessageBox::Discard)
        ->setAccessibleDescription(QCoreApplication::translate(
            "kestrix::WindowClosing", "Closes Kestrix; the changes are lost."));
    question.button(QMessageBox::Cancel)
        ->setAccessibleDescription(QCoreApplication::translate(
            "kestrix::WindowClosing", "Keeps the window open with its changes."));
    question.setDefaultButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Discard;
}

} // namespace kestrix
