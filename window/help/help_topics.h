#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <span>

namespace kestrix {

// One entry of the help's contents: its title and its page, a file name in
// the help's resource folder (the English page; a translation's page has the
// same file name in its language's folder).
struct HelpTopic {
    const char* title;
    const char* page;
};

// The help's contents in the order they are listed; the first is the start page.
std::span<const HelpTopic> helpContents();

// The page of a control's help context number; nothing when no topic carries it.
std::optional<QString> helpPageOf(int context);

// The languages whose help pages the program carries: English ("en"), then
// each language with a folder of pages, in the order of their codes.
QStringList helpLanguages();

// The name of a page within the help's resource folder in language's pages:
// "index.html" in English, "de/index.html" in German; whether it is there or
// not.
QString helpPageName(const QString& page, const QString& language);

// Whether a page of that name (from helpPageName) is among the resources.
bool isHelpPage(const QString& name);

// Where a page of the help (by its name from helpPageName) lies among the
// program's resources.
QUrl helpPageUrl(const QString& name);

} // namespace kestrix
