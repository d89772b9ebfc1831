#include "start_mode.h"

#include "window_language.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kestrix {

namespace {

constexpr char kDescription[] =
    "Programs a paging and alert base unit over a serial line: Load Data reads the\n"
    "device into the window, Send To Device writes it back; Open Table and Save\n"
    "Table keep a device's programming in a file.";
constexpr char kCheckHelpOption[] = "check-help";
constexpr char kCheckHelpDescription[] =
    "Check that the help the program carries holds every page of its contents and "
    "the topic of every field, without showing a window. Prints the help numbers "
    "checked and exits with status 0, or prints why and exits with status 1.";
// Qt's own version option prints only the name and the version; ours adds the
// license, so it is declared here with Qt's names and description.
constexpr char kVersionShortOption[] = "v";
constexpr char kVersionOption[] = "version";
constexpr char kVersionDescription[] = "Displays version information.";
// The status with which Qt's parser ends the program on a wrong option.
constexpr int kWrongCommandLine = 1;
constexpr char kLanguageOption[] = "language";
constexpr char kLanguageValue[] = "code";
constexpr char kLanguageDescription[] =
    "Show the window in this language (en, de, fr), whatever the system's language and the "
    "window's setting.";

bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help" || argument == "--help-all" ||
            argument == "-?" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

// Ends the program as a wrong option does: why, on the error stream, and status 1.
[[noreturn]] void refuseLanguage(const QString& code) {
    std::fprintf(stderr, "kestrix: unknown language \"%s\"; the window knows %s\n",
                 qPrintable(code), qPrintable(knownLanguages().join(QStringLiteral(", "))));
    std::exit(kWrongCommandLine);
}

// The options the window program takes, and the parser that knows them.
struct StartParser {
    QCommandLineParser parser;
    QCommandLineOption version{
        {QString::fromLatin1(kVersionShortOption), QString::fromLatin1(kVersionOption)},
        QString::fromLatin1(kVersionDescription)};
    QCommandLineOption checkHelp{QString::fromLatin1(kCheckHelpOption),
                                 QString::fromLatin1(kCheckHelpDescription)};
    QCommandLineOption language{QString::fromLatin1(kLanguageOption),
                                QString::fromLatin1(kLanguageDescription),
                                QString::fromLatin1(kLanguageValue)};

    StartParser() {
        parser.setApplicationDescription(QString::fromLatin1(kDescription));
        parser.addHelpOption();
        parser.addOption(version);
        parser.addOption(checkHelp);
        parser.addOption(language);
    }
};

// Whether the command line names a language the window does not know. Read
// before there is an application, so that Qt's own options (-style, -platform)
// pass here unknown and unremarked.
bool namesUnknownLanguage(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    StartParser start;
    start.parser.parse(arguments);
    const QString code = start.parser.value(start.language);
    return !code.isEmpty() && !isKnownLanguage(code);
}

} // namespace

// A command line that only asks for text, or names a language that is
// refused, needs no display: its answer or its refusal is printed even where
// no window could open.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    if (asksOnlyForText(argc, argv) || namesUnknownLanguage(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

StartOptions readStartOptions(const QCoreApplication& application) {
    StartParser start;
    start.parser.process(application);
    StartOptions options;
    options.language = start.parser.value(start.language);
    if (!options.language.isEmpty() && !isKnownLanguage(options.language))
        refuseLanguage(options.language);
    if (start.parser.isSet(start.version))
        options.mode = StartMode::Version;
    else if (start.parser.isSet(start.checkHelp))
        options.mode = StartMode::CheckHelp;
    return options;
}

} // namespace kestrix
