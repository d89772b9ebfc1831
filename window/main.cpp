#include "error_box.h"
#include "tform1.h"

#include <QApplication>
#include <QIcon>

namespace {

// The compiled help, installed beside the executable.
constexpr char kHelpFileName[] = "Kestrix3.qch";
constexpr char kIconResource[] = ":/kestrix.png";
constexpr char kDesktopFileName[] = "kestrix";

void runWindow() {
    QApplication::setApplicationName(QString::fromLatin1(kestrix::kApplicationTitle));
    QApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
    TForm1 form;
    form.setHelpFile(QApplication::applicationDirPath() + QLatin1Char('/') +
                     QLatin1String(kHelpFileName));
    form.show();
    QApplication::exec();
}

} // namespace

// Whatever ends the start-up or the run with an exception is shown in the
// error box; the program then ends with status 0 all the same.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kestrix::runGuarded(nullptr, runWindow);
    return 0;
}
