#include "error_box.h"
#include "help_file.h"
#include "kestrix_version.h"
#include "quit_on_stop.h"
#include "start_mode.h"
#include "stop_signals.h"
#include "tform1.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {

constexpr char kIconResource[] = ":/kestrix.png";
// The desktop entry's id, from CMake.
constexpr char kDesktopFileName[] = KESTRIX_DESKTOP_ID;

constexpr int kVersionPrinted = 0;
constexpr int kHelpFound = 0;
constexpr int kHelpProblem = 1;

void describeApplication() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kestrix::kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kestrix::kVersion));
}

QString helpFile() {
    return kestrix::findHelpFile(QCoreApplication::applicationDirPath());
}

void runWindow() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
    TForm1 form;
    form.setHelpFile(helpFile());
    const kestrix::QuitOnStop quitOnStop(form);
    form.show();
    QApplication::exec();
}

int printVersion() {
    std::fputs(kestrix::versionText(kestrix::kApplicationTitle).c_str(), stdout);
    return kVersionPrinted;
}

// --check-help: the help file that the window would use, checked as Help and
// F1 would use it, with the window made but never shown.
int checkHelp() {
    const QString file = helpFile();
    if (file.isEmpty()) {
        const QStringList candidates =
            kestrix::helpFileCandidates(QCoreApplication::applicationDirPath());
        std::fprintf(stderr, "kestrix: no help file: looked for %s\n",
                     qPrintable(candidates.join(QLatin1String(" and "))));
        return kHelpProblem;
    }
    TForm1 form;
    form.setHelpFile(file);
    if (const QString problem = form.findHelpProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "kestrix: %s\n", qPrintable(problem));
        return kHelpProblem;
    }
    std::printf("Help file: %s\n", qPrintable(file));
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
    switch (kestrix::readStartMode(*application)) {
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
