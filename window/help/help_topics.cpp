/*
 * Holds two constant tables, the contents (title and page) and the help numbers (number and page),
 * and turns their page names into resource addresses. A page name from either table goes with a
 * language code through helpPageName, and the result goes to isHelpPage or helpPageUrl. There is
 * no fallback between languages here: a caller that wants the English page in place of a missing
 * one has to ask isHelpPage and choose.
 */
#include "help_topics.h"

#include "window_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace kestrix {
namespace {

// The help pages are compiled into the program under this resource folder;
// each translation's pages lie in a folder of it named by the language's code.
constexpr char kHelpResourceFolder[] = "/help/";

// QT_TRANSLATE_NOOP only marks a title for the translation tools and leaves the English text in
// the table, so whoever shows a title must translate it in the same context, kestrix::HelpWindow.
constexpr std::array kContents{
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Kestrix Device Programming"), "index.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Load Data"), "load-data.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Serial ports and adapters"), "port.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Send To Device"), "send-to-device.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Verify"), "verify.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Transmitter index"),
              "transmitter-index.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Pager capcode and transmitter ID"),
              "capcode-and-id.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Text for pager or display"),
              "pager-text.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Pulsing rate"), "pulsing-rate.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Fault time"), "fault-time.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Pager escalation capcodes"),
              "escalation-capcodes.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Table files"), "table-files.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "All entries"), "grid.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Compare with a file"), "compare.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Commissioning report"), "report.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "The programming history"), "history.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Backups"), "backups.html"},
    HelpTopic{QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Traces"), "traces.html"},
};

// The page is named without a language folder, as in the contents, so that one entry serves all
// languages.
struct ContextTopic {
    int context;
    const char* page;
};

// The help context numbers that the window's form gives its controls.
constexpr std::array kContextTopics{
    ContextTopic{100, "load-data.html"},         ContextTopic{200, "send-to-device.html"},
    ContextTopic{300, "transmitter-index.html"}, ContextTopic{400, "capcode-and-id.html"},
    ContextTopic{500, "pager-text.html"},        ContextTopic{600, "pulsing-rate.html"},
    ContextTopic{750, "fault-time.html"},        ContextTopic{850, "escalation-capcodes.html"},
    ContextTopic{900, "table-files.html"},
};

} // namespace

// The span refers to a constant of static storage, so callers may keep it for the whole run.
std::span<const HelpTopic> helpContents() {
    return kContents;
}

// The number must match exactly; there are no ranges. 750 gives "fault-time.html", while 700 gives
// nothing.
std::optional<QString> helpPageOf(int context) {
    const auto* found =
        std::find_if(kContextTopics.begin(), kContextTopics.end(),
                     [context](const ContextTopic& topic) { return topic.context == context; });
    if (found == kContextTopics.end())
        return std::nullopt;
    return QString::fromLatin1(found->page);
}

QStringList helpLanguages() {
    // The source language is put in front by hand because its pages lie directly in the help
    // folder, where entryList finds only the subfolders. Every subfolder counts as a language:
    // with folders de and fr the list is the source language, de, fr.
    return QStringList(QString::fromLatin1(kSourceLanguage)) +
           QDir(QLatin1Char(':') + QString::fromLatin1(kHelpResourceFolder))
               .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString helpPageName(const QString& page, const QString& language) {
    return language == QString::fromLatin1(kSourceLanguage) ? page
                                                            : language + QLatin1Char('/') + page;
}

bool isHelpPage(const QString& name) {
    // QFile knows a resource as ":/help/index.html" and a URL as "qrc:/help/index.html". Taking
    // the path from helpPageUrl keeps the check and the address shown in step.
    return QFile::exists(QLatin1Char(':') + helpPageUrl(name).path());
}

QUrl helpPageUrl(const QString& name) {
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(QString::fromLatin1(kHelpResourceFolder) + name);
    return url;
}

} // namespace kestrix
