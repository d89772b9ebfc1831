// kestrix-cli asked to stop (SIGINT from Ctrl+C, SIGTERM from a service
// manager) in the middle of a transfer against kestrix-sim: it ends at once
// with 130 or 143, leaves the port out of exclusive mode, writes no table file
// and leaves no temporary file, and the next run opens the port.

#include "cli_run.h"
#include "exclusive_mode.h"
#include "file_contents.h"
#include "memory_of_entries.h"
#include "simulated_device.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using kestrix::testing::exclusiveMode;
using kestrix::testing::SimulatedDevice;

using kestrix::testing::memoryOfEntries;

namespace {

// A paced load of these takes about five seconds, a send about six.
constexpr int kEntries = 100;

constexpr int kStoppedBySigint = 130;
constexpr int kStoppedBySigterm = 143;
// A stopped kestrix-cli ends at once, long before the rest of its transfer.
constexpr qint64 kEndsWithinMs = 1500;

QByteArray tableOfEntries(int count) {
    QByteArray table = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n";
    for (int index = 0; index < count; ++index)
        table += QByteArray::number(index) + ",258,1234567,Twenty-five characters...,slow,0,0\r\n";
    return table +
           "\r\nsetting,value\r\nfault hours,0\r\nlevel 1,\r\nlevel 2,\r\nversion 2.4,0\r\n";
}

// Waits until the process has written text to standard error, which it keeps
// for the run's result.
bool waitForError(QProcess& process, const QByteArray& text, QByteArray& error) {
    QElapsedTimer clock;
    clock.start();
    while (!error.contains(text) && clock.elapsed() < 60000 &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        error += process.readAllStandardError();
    }
    return error.contains(text);
}

QStringList everyFileIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class CliStopTest : public QObject {
    Q_OBJECT

private slots:
    void stopMidTransferReleasesThePort_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("signalName");
        QTest::addRow("load, Ctrl+C") << QStringList{"load", "-o", "out.csv"} << SIGINT
                                      << kStoppedBySigint << QByteArray("SIGINT");
        QTest::addRow("load, SIGTERM") << QStringList{"load", "-o", "out.csv"} << SIGTERM
                                       << kStoppedBySigterm << QByteArray("SIGTERM");
        QTest::addRow("send, SIGTERM") << QStringList{"send", "-i", "big.csv"} << SIGTERM
                                       << kStoppedBySigterm << QByteArray("SIGTERM");
    }
    void stopMidTransferReleasesThePort() {
        QFETCH(QStringList, command);
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, signalName);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("memory.txt"), memoryOfEntries(kEntries)));
        QVERIFY(writeFile(folder.filePath("big.csv"), tableOfEntries(kEntries)));
        QVERIFY(writeFile(folder.filePath("one.csv"), tableOfEntries(1)));
        SimulatedDevice device({"--pace", "--memory", folder.filePath("memory.txt")});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        const QStringList before = everyFileIn(folder.path());

        QProcess tool;
        tool.setWorkingDirectory(folder.path());
        tool.start(KESTRIX_CLI_EXECUTABLE,
                   command + QStringList{"--port", device.path(), "--trace", "run.trace"});
        QVERIFY(tool.waitForStarted());
        QByteArray error;
        QVERIFY2(waitForError(tool, "Connected to", error), error.constData());
        QTest::qWait(500);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(::kill(static_cast<pid_t>(tool.processId()), signal) == 0);
        const CliRun stopped = finish(tool);

        QVERIFY2(clock.elapsed() < kEndsWithinMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(stopped.exitCode, exitCode);
        QVERIFY2(stopped.err.endsWith("kestrix-cli: stopped by " + signalName +
                                      ": the port is released\n"),
                 (error + stopped.err).constData());
        QCOMPARE(exclusiveMode(device.path().toStdString()), 0);
        // No table file, no temporary file; the trace of what happened up to
        // the stop is kept.
        QCOMPARE(everyFileIn(folder.path()), QStringList(before) << "run.trace");

        const CliRun next =
            runCli({"send", "--port", device.path(), "-i", folder.filePath("one.csv")});
        QVERIFY2(next.exitCode == kSuccess, next.err.constData());
    }
};

QTEST_GUILESS_MAIN(CliStopTest)
#include "tst_cli_stop.moc"
