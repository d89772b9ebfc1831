/*
 * Runs modal boxes with one OK button under the application's title; each sets plain text before
 * exec, so that angle brackets in a message show as written and are not read as markup.
 */
#include "error_box.h"

#include <QMessageBox>

namespace kestrix {
namespace {

// Messages whose last character sorts above the full stop end without punctuation.
constexpr char16_t kFullStop = u'.';

} // namespace

QString errorBoxText(const QString& message) {
    // The emptiness test comes first because back() needs a character to return.
    if (!message.isEmpty() && message.back().unicode() > kFullStop)
        return message + QChar(kFullStop);
    return message;
}

void showErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                    errorBoxText(message), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace kestrix
