#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <span>

namespace kestrix {

// One entry of the help's contents: its title and its page, a file name in
// the help's resource folder.
struct HelpTopic {
    const char* title;
    const char* page;
};

// The help's contents in the order they are listed; the first is the start page.
std::span<const HelpTopic> helpContents();

// The page of a control's help context number; nothing when no topic carries it.
std::optional<QString> helpPageOf(int context);

// Where a page of the help lies among the program's resources.
QUrl helpPageUrl(const QString& page);

} // namespace kestrix
