/*
 * Builds the row for the language setting and keeps a choice as soon as it is made. Each item
 * carries its language code as data, with an empty one for the system's language; the name shown
 * is for reading only. On a choice keepChosen writes the setting, or returns the list to the index
 * chosen before when that fails.
 */
#include "language_choice.h"

#include "error_box.h"
#include "window_language.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>

#include <memory>

namespace kestrix {
namespace {

constexpr char kContext[] = "kestrix::LanguageChoice";
constexpr char kKeepFailure[] =
    QT_TRANSLATE_NOOP("kestrix::LanguageChoice", "The language was not kept: %1");

// A language as its own speakers name it, capitalised as a list item.
QString nativeName(const QString& code) {
    // The source language gets a fixed name because QLocale may name English by its region, as
    // "American English".
    const QString name = code == QString::fromLatin1(kSourceLanguage)
                             ? QStringLiteral("English")
                             : QLocale(code).nativeLanguageName();
    // Only the first letter changes: "français" becomes "Français".
    return name.left(1).toUpper() + name.mid(1);
}

QComboBox* languageList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("LanguageChoice"));
    list->addItem(QCoreApplication::translate("kestrix::LanguageChoice", "System language"),
                  QString());
    for (const QString& code : knownLanguages())
        list->addItem(nativeName(code), code);
    // A kept code that is not in the list gives index -1, which leaves the list without a
    // selection.
    list->setCurrentIndex(list->findData(keptLanguage()));
    return list;
}

void keepChosen(QComboBox* list, int previous) {
    if (const QString problem = keepLanguage(list->currentData().toString()); !problem.isEmpty()) {
        showErrorBox(list->window(),
                     QCoreApplication::translate(kContext, kKeepFailure).arg(problem));
        // Going back is no new choice, so listeners to currentIndexChanged are not told of it.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(previous);
    }
}

} // namespace

QWidget* makeLanguageChoice(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* label =
        new QLabel(QCoreApplication::translate("kestrix::LanguageChoice", "&Language:"), row);
    QComboBox* list = languageList(row);
    label->setBuddy(list);
    auto* note = new QLabel(
        QCoreApplication::translate("kestrix::LanguageChoice", "Takes effect at the next start."),
        row);
    list->setAccessibleDescription(note->text());
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(note, 1);
    // Shared because it must outlive this function and change between calls, which a plain copy in
    // the lambda could not. After a failed write the list is back at the earlier index, so storing
    // its current index is right in both cases.
    auto previous = std::make_shared<int>(list->currentIndex());
    QObject::connect(list, &QComboBox::activated, list, [list, previous] {
        keepChosen(list, *previous);
        *previous = list->currentIndex();
    });
    return row;
}

} // namespace kestrix
