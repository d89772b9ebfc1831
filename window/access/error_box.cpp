#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kestrix {
namespace {

// Messages whose last character sorts above the full stop end without punctuation.
constexpr char16_t kFullStop = u'.';

// A modal box titled with the application title, its text shown as it is
// (never as rich text: a file name or a device's text could hold markup),
// with one OK button.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)
        ->setAccessibleDescription(
            QCoreApplication::translate("kestrix::ErrorBox", "Closes the message."));
    box.exec();
}

} // namespace

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > kFullStop)
        return message + QChar(kFullStop);
    return message;
}

void showErrorBox(QWidget* parent, const QString& message) {
    showBox(parent, QMessageBox::Critical, errorBoxText(message));
}

void showMessageBox(QWidget* parent, const QString& text) {
    showBox(parent, QMessageBox::NoIcon, text);
}

void showWarningBox(QWidget* parent, const QString& text) {
    showBox(parent, QMessageBox::Warning, text);
}

} // namespace kestrix
