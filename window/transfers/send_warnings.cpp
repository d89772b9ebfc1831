/*
 * Turns the values that a send would change into one warning box and reports the user's choice as
 * a bool. Each change becomes one line of text; boxText puts the first lines into the message, and
 * confirmWireChanges adds the full list as details when some were left out.
 */
#include "send_warnings.h"

#include "error_box.h"
#include "send_plan.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace kestrix {

namespace {

// The box lists this many values; a longer list goes behind Show Details.
constexpr qsizetype kListedChanges = 10;

QStringList changeLines(const std::vector<WireChange>& changes) {
    QStringList lines;
    for (const WireChange& change : changes)
        lines << QString::fromStdString(wireChangeText(change));
    return lines;
}

// With 12 lines the text lists the first 10 and ends in "... and 2 more"; with exactly 10 it lists
// them all and adds nothing.
QString boxText(const QStringList& lines) {
    QString text = QCoreApplication::translate("kestrix::SendWarnings",
                                               "These values go out to the device as something "
                                               "other than they read:\n\n") +
                   lines.first(std::min(lines.size(), kListedChanges)).join('\n');
    if (lines.size() > kListedChanges)
        text += QCoreApplication::translate("kestrix::SendWarnings",
                                            "\n... and %1 more (Show Details...)")
                    .arg(lines.size() - kListedChanges);
    return text;
}

} // namespace

bool confirmWireChanges(QWidget* parent, const std::vector<WireChange>& changes) {
    if (changes.empty())
        return true;
    const QStringList lines = changeLines(changes);
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle), boxText(lines),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText); // a text from a file could hold markup
    box.setInformativeText(
        QCoreApplication::translate("kestrix::SendWarnings", "Send To Device anyway?"));
    // The button keeps its identity as Ok under the new label, which is what the comparison with
    // exec() at the end relies on.
    box.button(QMessageBox::Ok)
        ->setText(QCoreApplication::translate("kestrix::SendWarnings", "Send"));
    box.button(QMessageBox::Ok)
        ->setAccessibleDescription(QCoreApplication::translate(
            "kestrix::SendWarnings", "Sends the table with the values listed as they go out."));
    box.button(QMessageBox::Cancel)
        ->setAccessibleDescription(
            QCoreApplication::translate("kestrix::SendWarnings", "Sends nothing."));
    box.setDefaultButton(QMessageBox::Cancel);
    // The same limit as in boxText, so that the details exist exactly when the text points to
    // them. They hold the whole list, not just the rest.
    if (lines.size() > kListedChanges)
        box.setDetailedText(lines.join('\n'));
    // Closing the box with Esc counts as Cancel, so only a press of Send gives true.
    return box.exec() == QMessageBox::Ok;
}

} // namespace kestrix
