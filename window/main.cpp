#include "action_outcome.h"
#include "application_icon.h"
#include "error_box.h"
#include "help_context.h"
#include "kestrix_version.h"
#include "quit_on_stop.h"
#include "start_mode.h"
#include "stop_signals.h"
#include "system_colour_scheme.h"
#include "tform1.h"
#include "window_language.h"

#include <QApplication>

#include <cstdio>

namespace {

// The desktop entry's id, from CMake.
constexpr char kDesktopFileName[] = KESTRIX_DESKTOP_ID;

constexpr int kVersionPrinted = 0;
constexpr int kHelpFound = 0;
constexpr int kHelpProblem = 1;

void describeApplication() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kestrix::kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kestrix::kVersion));
}

void runWindow() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(kestrix::applicationIcon());
    kestrix::followSystemColourScheme();
    TForm1 form;
    const kestrix::QuitOnStop quitOnStop(form);
    form.show();
    QApplication::exec();
}

int printVersion() {
    std::fputs(kestrix::versionText(kestrix::kApplicationTitle).c_str(), stdout);
    return kVersionPrinted;
}

// --check-help: the help that the program carries, checked as Help and F1
// would use it, with the window made but never shown.
int checkHelp() {
    const TForm1 form;
    if (const QString problem = form.findHelpProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "kestrix: %s\n", qPrintable(problem));
        return kHelpProblem;
    }
    QStringList numbers;
    for (const int context : kestrix::helpContextsIn(&form))
        numbers.append(QString::number(context));
    std::printf("Help: the contents and the topics of help numbers %s\n",
                qPrintable(numbers.join(QLatin1Char(' '))));
    return kHelpFound;
}

} // namespace

// Whatever ends the start-up or the run of the window with an exception is
// shown in the error box; the program then ends with status 0 all the same,
// or with 143 (130) when SIGTERM (SIGINT) stopped it.
int main(int argc, char* argv[]) {
    kestrix::watchStopSignals();
    const auto application = kestrix::makeApplication(argc, argv);
    describeApplication();
    const kestrix::StartOptions options = kestrix::readStartOptions(*application);
    kestrix::installTranslations(*application, kestrix::startLanguage(options.language));
    switch (options.mode) {
    case kestrix::StartMode::Version:
        return printVersion();
    case kestrix::StartMode::CheckHelp:
        return checkHelp();
    case kestrix::StartMode::Window:
        break;
    }
    kestrix::runGuarded(nullptr, runWindow);
    const int stop = kestrix::stopSignal();
    return stop == 0 ? 0 : kestrix::stoppedExitStatus(stop);
}
