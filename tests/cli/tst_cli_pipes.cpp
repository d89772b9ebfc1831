// kestrix-cli reading its table file from a pipe: one that a program writes
// into (a shell's <(...)) is read as a file, a named pipe that no program
// writes into is refused at once with exit status 6, before the port opens.

#include "cli_run.h"
#include "file_contents.h"
#include "scoped_environment.h"
#include "simulated_device.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using kestrix::testing::SimulatedDevice;

namespace {

const QByteArray kTable = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                          "0,70000,0012345,Front door,slow,0,0\r\n"
                          "\r\n"
                          "setting,value\r\n"
                          "fault hours,12\r\n"
                          "level 1,1234567\r\n"
                          "level 2,\r\n"
                          "version 2.4,0\r\n";
// Far beyond the short wait for a pipe's writer: a run that waited for good.
constexpr qint64 kHungMs = 20000;

// kestrix-cli send run by bash, with $1 the port, $2 the table file and $3
// the named pipe in the arguments (table file: "<(cat \"$2\")" or "\"$3\"").
CliRun sendThroughBash(const QString& tableArgument, const QString& port, const QString& table,
                       const QString& pipe) {
    QProcess process;
    process.start("bash", {"-c", "exec \"$0\" send --port \"$1\" -i " + tableArgument,
                           KESTRIX_CLI_EXECUTABLE, port, table, pipe});
    return finish(process);
}

} // namespace

class CliPipesTest : public QObject {
    Q_OBJECT

private slots:
    void readsATableFromAPipeOnlyWithAWriter_data() {
        QTest::addColumn<QString>("tableArgument");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errorEnd"); // %1: the named pipe
        QTest::addRow("process substitution")
            << "<(cat \"$2\")" << kSuccess << "Done Sending to Device \n";
        QTest::addRow("a named pipe no program writes into")
            << "\"$3\"" << kFileFailure << "kestrix-cli: %1: no program writes into the pipe\n";
    }
    void readsATableFromAPipeOnlyWithAWriter() {
        QFETCH(QString, tableArgument);
        QFETCH(int, exitCode);
        QFETCH(QString, errorEnd);
        QTemporaryDir folder;
        // An empty history, so that no earlier unit on the same pseudo-terminal
        // path adds a warning after the send's last status text.
        const kestrix::testing::ScopedEnvironment stateHome("XDG_STATE_HOME",
                                                            folder.filePath("state").toUtf8());
        const QString table = folder.filePath("table.csv");
        const QString pipe = folder.filePath("pipe.csv");
        QVERIFY(writeFile(table, kTable));
        QVERIFY(::mkfifo(pipe.toLocal8Bit().constData(), 0600) == 0);
        SimulatedDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

        QElapsedTimer clock;
        clock.start();
        const CliRun run = sendThroughBash(tableArgument, device.path(), table, pipe);

        QVERIFY(clock.elapsed() < kHungMs);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.endsWith(errorEnd.arg(pipe).toUtf8()), run.err.constData());
        QCOMPARE(device.received().isEmpty(), exitCode != kSuccess);
    }
};

QTEST_GUILESS_MAIN(CliPipesTest)
#include "tst_cli_pipes.moc"
