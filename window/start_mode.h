#pragma once

#include <QCoreApplication>

#include <memory>

namespace kestrix {

// What the window program's command line asks for, once --help has been
// answered.
enum class StartMode {
    Window,    // the programming window
    CheckHelp, // --check-help: check the help's pages and topics, show nothing
    Version,   // -v, --version: print the version and the license, show nothing
};

// The application object for this command line: a QApplication for the
// window and for --check-help; a plain QCoreApplication when the command line
// asks for --help or --version or names a language the window does not know,
// so that those need no display.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);

// What the command line asks for, and the language it names (--language);
// empty when it names none.
struct StartOptions {
    StartMode mode = StartMode::Window;
    QString language;
};

// Reads the running application's command line. --help prints its text and
// ends the program with status 0; a wrong option, or a language the window
// does not know, prints why and ends it with status 1.
StartOptions readStartOptions(const QCoreApplication& application);

} // namespace kestrix
