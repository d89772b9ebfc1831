// kestrix-cli asked to stop (SIGINT from Ctrl+C, SIGTERM from a service
// manager) in the middle of a transfer against kestrix-sim: it ends at once
// with 130 or 143, says so in its one line of error and its JSON object,
// leaves the port out of exclusive mode, writes no table file and leaves no
// temporary file, and the next run opens the port. A stop that comes once the
// transfer is over but before the table file is in place leaves the old file,
// and the run tells the same on every channel.

#include "cli_run.h"
#include "exclusive_mode.h"
#include "file_contents.h"
#include "forked_runs.h"
#include "in_process_device.h"
#include "memory_of_entries.h"
#include "run_cli.h"
#include "simulated_device.h"
#include "stop_signals.h"
#include "stream_redirect.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <memory>

using kestrix::testing::exclusiveMode;
using kestrix::testing::forkedExitStatus;
using kestrix::testing::InProcessDevice;
using kestrix::testing::SimulatedDevice;
using kestrix::testing::StreamRedirect;

using kestrix::testing::memoryOfEntries;

namespace {

// A paced load of these takes about five seconds, a send about six.
constexpr int kEntries = 100;

// A download of these takes about five seconds on the line: longer than a
// stopped kestrix-cli takes to end and the next one to start and connect, on
// a machine under load with sanitizers.
constexpr int kEntriesLeftOnTheLine = 100;
const QByteArray kDownloadCommand = "\x03";
// The byte that begins each record of a send.
const QByteArray kRecordStart = "\x01";

constexpr int kStoppedBySigint = 130;
constexpr int kStoppedBySigterm = 143;
// A stopped kestrix-cli ends at once, long before the rest of its transfer
// (stopped at its first byte, a load of kEntries has 5 s still to go, a send
// 6 s), even on a machine under load, where a sanitized program's exit alone
// takes a good part of a second.
constexpr qint64 kEndsWithinMs = 3000;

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

// Whether the progress told a status text of a failed transfer, such as a
// stop makes of it: a record unanswered, a download cut short.
bool stoppedTransferTold(const QByteArray& error) {
    return error.contains("Error processing id") || error.contains("Error receiving data") ||
           error.contains("Error communicating with device");
}

QStringList everyFileIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The one JSON object a run printed on a line of its own.
QJsonObject jsonOf(const QByteArray& out) {
    if (out.count('\n') != 1 || !out.endsWith('\n'))
        return {};
    return QJsonDocument::fromJson(out).object();
}

// A line to the device that SIGTERM stops the moment the transfer lets go of
// it: after the device's last byte, before any file is written.
class StoppedAtClose final : public kestrix::SerialLine {
public:
    explicit StoppedAtClose(std::unique_ptr<kestrix::SerialLine> line) : line_(std::move(line)) {}

    std::optional<kestrix::PortError> open(const std::filesystem::path& path) override {
        return line_->open(path);
    }
    bool isOpen() const override { return line_->isOpen(); }
    kestrix::LineRead read(std::span<std::uint8_t> buffer) override { return line_->read(buffer); }
    kestrix::LineRead readWithin(std::span<std::uint8_t> buffer,
                                 std::chrono::milliseconds wait) override {
        return line_->readWithin(buffer, wait);
    }
    void write(std::span<const std::uint8_t> bytes) override { line_->write(bytes); }
    bool drain() override { return line_->drain(); }
    void purge() override { line_->purge(); }
    void pause(std::chrono::milliseconds duration) override { line_->pause(duration); }
    void close() override {
        if (line_->isOpen())
            ::raise(SIGTERM);
        line_->close();
    }

private:
    std::unique_ptr<kestrix::SerialLine> line_;
};

// What a forked process runs: kestrix-cli's own code, watching the stop
// signals as the program does, loads into table over a line that is stopped
// as the load ends; standard output and error go into the files out and err
// of folder. Returns the run's exit status.
int loadStoppedAtItsEnd(const QString& folder, const QString& table) {
    kestrix::watchStopSignals();
    InProcessDevice device({"--memory", folder + "/memory.txt"});
    StoppedAtClose line(device.makeLine());
    const int out = ::open(qPrintable(folder + "/out"), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(qPrintable(folder + "/err"), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    StreamRedirect outRedirect(stdout, out);
    StreamRedirect errRedirect(stderr, err);
    return kestrix::cli::runKestrixCli({"kestrix-cli", "load", "--port", "/dev/ttyKX0", "-o",
                                        table.toStdString(), "--json", "--quiet"},
                                       line);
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
        // What the device receives first once the transfer is under way.
        QTest::addColumn<QByteArray>("transferStart");
        QTest::addRow("load, Ctrl+C")
            << QStringList{"load", "-o", "out.csv"} << SIGINT << kStoppedBySigint
            << QByteArray("SIGINT") << kDownloadCommand;
        QTest::addRow("load, SIGTERM")
            << QStringList{"load", "-o", "out.csv"} << SIGTERM << kStoppedBySigterm
            << QByteArray("SIGTERM") << kDownloadCommand;
        QTest::addRow("send, SIGTERM")
            << QStringList{"send", "-i", "big.csv"} << SIGTERM << kStoppedBySigterm
            << QByteArray("SIGTERM") << kRecordStart;
        QTest::addRow("diff with the device, Ctrl+C")
            << QStringList{"diff", "big.csv"} << SIGINT << kStoppedBySigint << QByteArray("SIGINT")
            << kDownloadCommand;
    }
    void stopMidTransferReleasesThePort() {
        QFETCH(QStringList, command);
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, signalName);
        QFETCH(QByteArray, transferStart);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("memory.txt"), memoryOfEntries(kEntries)));
        QVERIFY(writeFile(folder.filePath("big.csv"), tableOfEntries(kEntries)));
        QVERIFY(writeFile(folder.filePath("one.csv"), tableOfEntries(1)));
        SimulatedDevice device({"--pace", "--memory", folder.filePath("memory.txt")});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        const QStringList before = everyFileIn(folder.path());

        QProcess tool;
        tool.setWorkingDirectory(folder.path());
        tool.start(KESTRIX_CLI_EXECUTABLE, command + QStringList{"--port", device.path(), "--trace",
                                                                 "run.trace", "--json"});
        QVERIFY(tool.waitForStarted());
        QByteArray error;
        QVERIFY2(waitForError(tool, "Connected to", error), error.constData());
        // Stopped once the device has the transfer's first byte: the
        // transfer is under way, with seconds of it still to come.
        QTRY_VERIFY_WITH_TIMEOUT(device.received().contains(transferStart), 10000);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(::kill(static_cast<pid_t>(tool.processId()), signal) == 0);
        const CliRun stopped = finish(tool);

        QVERIFY2(clock.elapsed() < kEndsWithinMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(stopped.exitCode, exitCode);
        // One line of error, and the JSON object says the same: no failure of
        // the cut-short transfer besides it.
        const QByteArray errorLine = "stopped by " + signalName + ": the port is released";
        const QByteArray allErrors = error + stopped.err;
        QVERIFY2(allErrors.endsWith("kestrix-cli: " + errorLine + "\n"), allErrors.constData());
        QCOMPARE(allErrors.count("kestrix-cli: "), 1);
        // Nor does the progress tell what the stop made of the transfer.
        QVERIFY2(!stoppedTransferTold(allErrors), allErrors.constData());
        const QJsonObject json = jsonOf(stopped.out);
        QCOMPARE(json.value("outcome").toString(), QString("stopped"));
        QCOMPARE(json.value("exit_status").toInt(), exitCode);
        QCOMPARE(json.value("error").toString(), QString(errorLine));
        QCOMPARE(exclusiveMode(device.path().toStdString()), 0);
        // No table file, no temporary file; the trace of what happened up to
        // the stop is kept.
        QCOMPARE(everyFileIn(folder.path()), QStringList(before) << "run.trace");

        const CliRun next =
            runCli({"send", "--port", device.path(), "-i", folder.filePath("one.csv")});
        QVERIFY2(next.exitCode == kSuccess, next.err.constData());
    }

    // A device goes on with a download after its reader was stopped. A load
    // started at once drains what is still arriving until the line falls
    // quiet, says so in its trace, and then wakes the device.
    void transferRightAfterAStoppedLoadSucceeds() {
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("memory.txt"), memoryOfEntries(kEntriesLeftOnTheLine)));
        SimulatedDevice device(
            {"--pace", "--ignore-hangup", "--memory", folder.filePath("memory.txt")});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

        QProcess first;
        first.start(KESTRIX_CLI_EXECUTABLE,
                    {"load", "--port", device.path(), "-o", folder.filePath("first.csv")});
        QVERIFY(first.waitForStarted());
        // Stopped once the device has the download command: the download is
        // under way.
        QTRY_VERIFY_WITH_TIMEOUT(device.received().contains(kDownloadCommand), 10000);
        QVERIFY(::kill(static_cast<pid_t>(first.processId()), SIGTERM) == 0);
        QCOMPARE(finish(first).exitCode, kStoppedBySigterm);

        const QString trace = folder.filePath("second.trace");
        const CliRun second = runCli({"load", "--port", device.path(), "-o",
                                      folder.filePath("second.csv"), "--trace", trace});
        QVERIFY2(second.exitCode == kSuccess, second.err.constData());
        QVERIFY(readFile(trace).contains("still arriving from an earlier transfer, until the "
                                         "line had been quiet for 110 ms"));
    }

    // A stop after the device's last byte but before the table file takes the
    // old one's place: the old file stays, and the exit status, the one line
    // of error and the JSON object all say stopped.
    void stopBeforeTheFileIsInPlaceKeepsTheOldOne() {
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("memory.txt"), memoryOfEntries(3)));
        const QString table = folder.filePath("device.csv");
        const QByteArray old = "the old table\n";
        QVERIFY(writeFile(table, old));

        QCOMPARE(forkedExitStatus([&] { return loadStoppedAtItsEnd(folder.path(), table); }),
                 kStoppedBySigterm);
        QCOMPARE(readFile(table), old);
        const QByteArray errorLine = "stopped by SIGTERM: the port is released";
        QCOMPARE(readFile(folder.filePath("err")), "kestrix-cli: " + errorLine + "\n");
        const QJsonObject json = jsonOf(readFile(folder.filePath("out")));
        QCOMPARE(json.value("outcome").toString(), QString("stopped"));
        QCOMPARE(json.value("exit_status").toInt(), kStoppedBySigterm);
        QCOMPARE(json.value("error").toString(), QString(errorLine));
        QCOMPARE(everyFileIn(folder.path()),
                 QStringList({"device.csv", "err", "memory.txt", "out"}));
    }
};

QTEST_GUILESS_MAIN(CliStopTest)
#include "tst_cli_stop.moc"
