#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace kestrix {

// English, the language in which the window's texts are written: it needs no
// translation, and with it every text stays as written.
inline constexpr char kSourceLanguage[] = "en";

// The codes of the languages the window is translated into ("de", "fr"),
// from the translations the program carries.
QStringList translatedLanguages();

// English, then the languages the window is translated into: every code the
// window takes.
QStringList knownLanguages();

// Whether code ("en", "de") names English or a language the window is
// translated into.
bool isKnownLanguage(const QString& code);

// The language kept as the window's setting; empty when none is kept, and the
// window follows the system's language.
QString keptLanguage();

// Keeps code as the language of the window from its next start on; an empty
// code follows the system's language again. Empty when it was kept,
// otherwise why not.
QString keepLanguage(const QString& code);

// The language the window starts in: fromCommandLine when it is not empty,
// else the kept setting, else the first of the system's languages that the
// window knows, else English.
QString startLanguage(const QString& fromCommandLine);

// Puts the window's texts and Qt's own (the buttons of its dialogs) into
// code's language, in place of the translations installed before; English,
// or a language without translation, leaves every text as written.
void installTranslations(QCoreApplication& application, const QString& code);

// The language of the translations installed last ("de"); English when none
// is, and the window's texts are as written.
QString installedLanguage();

} // namespace kestrix
