// The window asked to stop (SIGTERM) in the middle of Load Data against a
// paced kestrix-sim: the transfer ends at once, the port is closed and out of
// exclusive mode, and the program's event loop ends. A program of its own,
// since a stop signal, once taken, stays for the rest of the process.

#include "device_on_com1.h"
#include "exclusive_mode.h"
#include "file_contents.h"
#include "memory_of_entries.h"
#include "quit_on_stop.h"
#include "stop_signals.h"
#include "window_controls.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <csignal>

using kestrix::testing::memoryOfEntries;

namespace {

// A paced load of these takes about five seconds, a send about six.
constexpr int kEntries = 100;

// The stop ends the program at once, long before the rest of the transfer.
constexpr qint64 kEndsWithinMs = 1500;
// The event loop's end when the stop was not obeyed.
constexpr int kNotStopped = 1;

} // namespace

class StopWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kestrix::watchStopSignals(); }

    void sigtermEndsTheTransferAndQuits() {
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("memory.txt"), memoryOfEntries(kEntries)));
        auto device = deviceOnCom1(ports_, {"--pace", "--memory", folder.filePath("memory.txt")});
        QVERIFY2(device->isRunning(), qPrintable(device->errorText()));
        TForm1 window;
        QVERIFY(showActive(window));
        const kestrix::QuitOnStop quitOnStop(window);
        QTest::mouseClick(window.findChild<QWidget*>("Loadbut"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(statusText(window).startsWith("Connected to Device"), 30000);
        // Stopped in the middle of the load: once entries have come in.
        const auto* progress = window.statusBar()->findChild<QProgressBar*>();
        QVERIFY(progress);
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 30000);
        QVERIFY(window.isTransferRunning());

        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(kNotStopped); });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(::raise(SIGTERM) == 0);
        const int ended = QCoreApplication::exec();

        QCOMPARE(ended, 0);
        QVERIFY2(clock.elapsed() < kEndsWithinMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!window.isTransferRunning());
        QCOMPARE(descriptorsOpenOn(device->path()), 0);
        QCOMPARE(kestrix::testing::exclusiveMode(device->path().toStdString()), 0);
    }

private:
    PortsFolder ports_;
};

QTEST_MAIN(StopWindowTest)
#include "tst_stop_window.moc"
