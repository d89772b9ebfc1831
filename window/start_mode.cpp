#include "start_mode.h"

#include <QApplication>
#include <QCommandLineParser>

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

bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help" || argument == "--help-all" ||
            argument == "-?" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    if (asksOnlyForText(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

StartMode readStartMode(const QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    const QCommandLineOption version(
        {QString::fromLatin1(kVersionShortOption), QString::fromLatin1(kVersionOption)},
        QString::fromLatin1(kVersionDescription));
    parser.addOption(version);
    const QCommandLineOption checkHelp(QString::fromLatin1(kCheckHelpOption),
                                       QString::fromLatin1(kCheckHelpDescription));
    parser.addOption(checkHelp);
    parser.process(application);
    if (parser.isSet(version))
        return StartMode::Version;
    return parser.isSet(checkHelp) ? StartMode::CheckHelp : StartMode::Window;
}

} // namespace kestrix
