// kestrix-cli as an installer runs it: a process against kestrix-sim on a
// pseudo-terminal, with its exit status, its standard output and error, the
// files it writes and the bytes the device received. The cases that would
// only wait out the line's time-outs run kestrix-cli's own code in this
// process instead, against the simulator's device logic on an in-process line
// with virtual time.

#include "captured_stream.h"
#include "cli_json_output.h"
#include "cli_run.h"
#include "file_contents.h"
#include "in_process_device.h"
#include "kestrix_version.h"
#include "memory_of_entries.h"
#include "run_cli.h"
#include "scoped_environment.h"
#include "simulated_device.h"
#include "terminal_capture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using kestrix::testing::CapturedStream;
using kestrix::testing::InProcessDevice;
using kestrix::testing::memoryOfEntries;
using kestrix::testing::ScopedEnvironment;
using kestrix::testing::SimulatedDevice;
using kestrix::testing::TerminalCapture;

namespace {

// The port named to a command run in process: the in-process line takes any.
const QByteArray kInProcessPort = "/dev/ttyKX0";

// A table file as a load writes it back after a send: every entry already in
// the form a device keeps (rate chosen, seven-digit capcode, ID in decimal,
// none disabled), and a pendant, so the version 2.4 switch is on.
const QByteArray kDeviceTable = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                                "0,70000,0012345,Front door,slow,0,0\r\n"
                                "5,258,1234567,\"Kitchen, \"\"back\"\"\",medium,0,1\r\n"
                                "309,16777215,0000001,Caf\xC3\xA9,fast,0,0\r\n"
                                "\r\n"
                                "setting,value\r\n"
                                "fault hours,12\r\n"
                                "level 1,1234567\r\n"
                                "level 2,\r\n"
                                "version 2.4,1\r\n";

// kDeviceTable in the simulator's memory, with the given rate digit of index 0
// (4 as in the table) and text of index 5 (the table's in the simulator's
// quoting).
QByteArray deviceMemory(const QByteArray& rateDigit0, const QByteArray& text5) {
    return "fault 12\n"
           "level1 1234567\n"
           "level2 0000000\n"
           "entry 0 " +
           rateDigit0 +
           " 0012345 001017112 \"Front door\"\n"
           "entry 5 6 1234567 000001002 \"" +
           text5 +
           "\"\n"
           "entry 309 1 0000001 255255255 \"Caf\\xE9\"\n";
}
const QByteArray kTableText5 = "Kitchen, \\x22back\\x22";

const QByteArray kTableHeader = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n";
// The settings section of a table file: fault time 12, no Levels, version 2.2.
const QByteArray kPlainSettings = "\r\n"
                                  "setting,value\r\n"
                                  "fault hours,12\r\n"
                                  "level 1,\r\n"
                                  "level 2,\r\n"
                                  "version 2.4,0\r\n";

// A table file of the given entry rows (each ending in CRLF) and plain settings.
QByteArray tableFileOf(const QByteArray& rows) {
    return kTableHeader + rows + kPlainSettings;
}

// How a file size limit stops kestrix-cli: every write beyond it fails, as on
// a full disk, or the limit's signal kills it in the middle of the write.
enum class AtTheLimit { WritesFail, Killed };

// kestrix-cli with its files limited to the given number of KB (ulimit -f).
// An ignored SIGXFSZ stays ignored across exec, so writes then fail with EFBIG.
CliRun runCliLimited(const QStringList& arguments, int kilobytes, AtTheLimit atTheLimit) {
    const QString ignoreSignal = atTheLimit == AtTheLimit::WritesFail ? "trap '' XFSZ; " : "";
    const QString script =
        ignoreSignal + QString("ulimit -f %1; exec \"$0\" \"$@\"").arg(kilobytes);
    QProcess process;
    process.start("bash", QStringList{"-c", script, KESTRIX_CLI_EXECUTABLE} + arguments);
    return finish(process);
}

// kestrix-cli's own code run in this process over a line to the device, its
// standard output and error taken as from a process.
CliRun runCliInProcess(const QStringList& arguments, InProcessDevice& device) {
    const std::unique_ptr<kestrix::SerialLine> line = device.makeLine();
    CapturedStream out(stdout);
    CapturedStream err(stderr);
    CliRun run;
    std::vector<std::string> words{"kestrix-cli"};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    run.exitCode = kestrix::cli::runKestrixCli(words, *line);
    run.err = err.take();
    run.out = out.take();
    return run;
}

// kestrix-cli's own code run in this process with its standard error on a
// terminal of the given type (TERM, unset for a null one), as a user sees it.
QByteArray runCliOnTerminal(const QStringList& arguments, InProcessDevice& device,
                            const QByteArray& terminalType) {
    const ScopedEnvironment term("TERM", terminalType);
    const std::unique_ptr<kestrix::SerialLine> line = device.makeLine();
    std::vector<std::string> words{"kestrix-cli"};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    CapturedStream out(stdout);
    TerminalCapture terminal(stderr);
    kestrix::cli::runKestrixCli(words, *line);
    return terminal.take();
}

QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder + '/' + name;
    return ::writeFile(path, bytes) ? path : QString();
}

// Control bytes in what kestrix-cli wrote, line feeds aside: none may reach
// the terminal from a file or a device.
bool holdsControlBytes(const QByteArray& output) {
    return std::any_of(output.begin(), output.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte != '\n' && (byte < 0x20 || byte == 0x7F);
    });
}

// The trace without its times: "PC> 0d", "<DEV 52 45 41 44 59 0d",
// "---- queues cleared", and a short read as its own words. Also checks that
// the times never go back.
QStringList traceWithoutTimes(const QByteArray& trace, bool* timesInOrder) {
    static const QRegularExpression line(R"(^\+ *([0-9.]+) (PC> |<DEV|----) (.*)$)");
    QStringList events;
    double previous = 0;
    *timesInOrder = true;
    for (const QString& text : QString::fromLatin1(trace).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue; // the heading
        const double at = match.captured(1).toDouble();
        *timesInOrder = *timesInOrder && at >= previous;
        previous = at;
        const QString direction = match.captured(2).trimmed();
        const QString rest = match.captured(3);
        const bool isChunk = direction != "----" && !rest.startsWith("read of ");
        const QString hexColumn = rest.left(48).simplified();
        events << direction + ' ' + (isChunk ? hexColumn : rest);
    }
    return events;
}

} // namespace

Q_DECLARE_METATYPE(AtTheLimit)

class CliTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sendThenLoadGivesTheSameFile();
    void verifyReportsEveryDifference_data();
    void verifyReportsEveryDifference();
    void invalidFileIsRefusedBeforeThePortOpens_data();
    void invalidFileIsRefusedBeforeThePortOpens();
    void portFailures_data();
    void portFailures();
    void rejectedRecordIsADeviceFailure();
    void refusalNamesItsCause_data();
    void refusalNamesItsCause();
    void longGreetingDoesNotBreakSend();
    void silenceEndsTheCommand_data();
    void silenceEndsTheCommand();
    void pulledAdapterEndsTheLoadAtOnce();
    void controlBytesAreNeverSent_data();
    void controlBytesAreNeverSent();
    void sendWarnsOfValuesTheLineChanges();
    void loadOntoAFullDiskKeepsTheOldFile_data();
    void loadOntoAFullDiskKeepsTheOldFile();
    void traceOfAShortLoadShowsEveryByteInOrder();
    void traceOfAFailedLoadShowsTheSilence();
    void traceThatFailsAfterTheTransferIsAWarning();
    void standardStreamsCarryTheTable();
    void outputThatCannotBeWrittenIsRefusedBeforeThePortOpens_data();
    void outputThatCannotBeWrittenIsRefusedBeforeThePortOpens();
    void readOnlyFolderIsRefusedBeforeThePortOpens();
    void quietLeavesOnlyTheFailure();
    void jsonTellsEachOutcome();
    void progressBarEndsAtTheLastIndex_data();
    void progressBarEndsAtTheLastIndex();
    void noEscapesWhereTheTerminalCannotTakeThem_data();
    void noEscapesWhereTheTerminalCannotTakeThem();
    void commandLine_data();
    void commandLine();

private:
    QTemporaryDir folder_;
    QString tableFile_;
    std::unique_ptr<QTemporaryDir> state_;
    std::unique_ptr<kestrix::testing::ScopedEnvironment> stateHome_;
};

void CliTest::initTestCase() {
    QVERIFY(folder_.isValid());
    tableFile_ = writeFile(folder_.path(), "device.csv", kDeviceTable);
    QVERIFY(!tableFile_.isEmpty());
}

// Each case starts with an empty history: a unit is known by its port, and
// the simulators of several cases open pseudo-terminals of the same paths,
// so an earlier case's unit would be taken for this one's (and a send then
// warns of the entries it held).
void CliTest::init() {
    state_ = std::make_unique<QTemporaryDir>();
    QVERIFY(state_->isValid());
    stateHome_ = std::make_unique<kestrix::testing::ScopedEnvironment>("XDG_STATE_HOME",
                                                                       state_->path().toUtf8());
}

void CliTest::cleanup() {
    stateHome_.reset();
    state_.reset();
}

// Send a table file, load it back through a port number of the ports folder,
// and get the same bytes; printed without -o, and verify finds no difference.
void CliTest::sendThenLoadGivesTheSameFile() {
    QTemporaryDir config;
    const QString com1 = config.path() + "/kestrix/ports/com1";
    QVERIFY(QDir().mkpath(config.path() + "/kestrix/ports"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    SimulatedDevice device({"--link", com1});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun send = runCli({"send", "--port", "1", "-i", tableFile_}, environment);
    QCOMPARE(send.err, QByteArray("Trying to connect to device \n"
                                  "Connected to device\n"
                                  "Processed ID 0\n"
                                  "Processed ID 5\n"
                                  "Processed ID 309\n"
                                  "Done Sending to Device \n"));
    QCOMPARE(send.exitCode, kSuccess);

    const QString loaded = folder_.path() + "/loaded.csv";
    const CliRun load = runCli({"load", "--port", device.path(), "-o", loaded});
    QCOMPARE(load.err, QByteArray("Trying to connect to device \n"
                                  "Connected to Device \n"
                                  "Data received from Device \n"));
    QCOMPARE(load.exitCode, kSuccess);
    QCOMPARE(readFile(loaded), kDeviceTable);

    const CliRun print = runCli({"load", "--port", device.path()});
    QCOMPARE(print.exitCode, kSuccess);
    QCOMPARE(print.out, kDeviceTable);

    const CliRun verify = runCli({"verify", "--port", device.path(), "-i", tableFile_});
    QCOMPARE(verify.out, QByteArray());
    QCOMPARE(verify.exitCode, kSuccess);
}

void CliTest::verifyReportsEveryDifference_data() {
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("verdict");
    QTest::addRow("no difference")
        << deviceMemory("4", kTableText5) << QByteArray() << QByteArray();
    QTest::addRow("one field, in the singular")
        << deviceMemory("2", kTableText5)
        << QByteArray("index 0 rate: expected slow, device medium\n")
        << QByteArray(" in 1 field\n");
    QTest::addRow("two fields, a text with an escape sequence")
        << deviceMemory("2", "Kitchen\\x1b[2J back")
        << QByteArray("index 0 rate: expected slow, device medium\n"
                      "index 5 text: expected \"Kitchen, \"back\"\", "
                      "device \"Kitchen\\x1b[2J back\"\n")
        << QByteArray(" in 2 fields\n");
}

void CliTest::verifyReportsEveryDifference() {
    QFETCH(QByteArray, memory);
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, verdict);
    const QString memoryFile = writeFile(folder_.path(), "device-memory.txt", memory);
    SimulatedDevice device({"--memory", memoryFile});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun verify = runCli({"verify", "--port", device.path(), "-i", tableFile_});
    QCOMPARE(verify.out, lines);
    QCOMPARE(verify.exitCode, lines.isEmpty() ? kSuccess : kDataFailure);
    QVERIFY(verify.err.contains("Data received from Device \n"));
    QCOMPARE(verify.err.endsWith(" differs from " + tableFile_.toUtf8() + verdict),
             !verdict.isEmpty());
}

void CliTest::invalidFileIsRefusedBeforeThePortOpens_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("says");

    const QByteArray badRate = tableFileOf("0,70000,0012345,Front door,slow,0,0\r\n"
                                           "5,258,1234567,Kitchen,quick,0,0\r\n");
    const QByteArray badFault = kTableHeader + "\r\n"
                                               "setting,value\r\n"
                                               "fault hours,12a\r\n";
    // A terminal would take the title and clear the screen; 200 more bytes follow.
    const QByteArray escapes = "\x1b]0;owned\x07\x1b[2J" + QByteArray(200, 'x');
    const QByteArray hostileRate = tableFileOf("0,,,x," + escapes + ",0,0\r\n");
    // A valid file padded with blank lines beyond 1 MB.
    const QByteArray oversized =
        tableFileOf("0,70000,0012345,Front door,slow,0,0\r\n") + QByteArray(1 << 20, '\n');
    QTest::addRow("send, unknown rate") << "send" << badRate << QByteArray("line 3");
    QTest::addRow("verify, unknown rate") << "verify" << badRate << QByteArray("line 3");
    QTest::addRow("send, fault time no number") << "send" << badFault << QByteArray("line 4");
    QTest::addRow("send, escape sequences quoted and cut")
        << "send" << hostileRate
        << QByteArray("line 2: the rate \"\\x1b]0;owned\\x07\\x1b[2J") + QByteArray(26, 'x') +
               "\u2026\" is neither";
    QTest::addRow("send, larger than 1 MB")
        << "send" << oversized << QByteArray("the file is larger than 1 MB");
    QTest::addRow("verify, larger than 1 MB")
        << "verify" << oversized << QByteArray("the file is larger than 1 MB");
}

void CliTest::invalidFileIsRefusedBeforeThePortOpens() {
    QFETCH(QString, command);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, says);
    const QString path = writeFile(folder_.path(), "invalid.csv", file);
    SimulatedDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun run = runCli({command, "--port", device.path(), "-i", path});
    QCOMPARE(run.exitCode, kFileFailure);
    QVERIFY2(run.err.contains(path.toUtf8() + ": " + says), run.err.constData());
    QVERIFY2(!holdsControlBytes(run.err), run.err.toPercentEncoding().constData());
    QVERIFY(!run.err.contains("Trying to connect"));
    QCOMPARE(device.received(), QByteArray());
}

void CliTest::portFailures_data() {
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<bool>("useMissingPath");
    QTest::addColumn<QByteArray>("message");
    QTest::addRow("no such port") << QStringList() << true
                                  << QByteArray("Cannot open serial port: Error 2 ");
    // A device that does not greet: silenceEndsTheCommand.
}

void CliTest::portFailures() {
    QFETCH(QStringList, simOptions);
    QFETCH(bool, useMissingPath);
    QFETCH(QByteArray, message);
    SimulatedDevice device(simOptions);
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString port = useMissingPath ? folder_.path() + "/no-such-tty" : device.path();

    const CliRun run = runCli({"load", "--port", port});
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(run.exitCode, kPortFailure);
    QCOMPARE(run.out, QByteArray());
}

void CliTest::rejectedRecordIsADeviceFailure() {
    SimulatedDevice device({"--nak-index", "5"});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun run = runCli({"send", "--port", device.path(), "-i", tableFile_});
    QVERIFY2(run.err.contains("Processed ID 0\nError processing id 005\n"), run.err.constData());
    QVERIFY(!run.err.contains("Done Sending"));
    QCOMPARE(run.exitCode, kDeviceFailure);
}

void CliTest::refusalNamesItsCause_data() {
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QByteArray>("message");
    QTest::addRow("NAK") << QStringList{"--nak-index", "5"}
                         << QByteArray("the device rejected the record of index 5\n");
    // A record that gets no reply: silenceEndsTheCommand.
}

void CliTest::refusalNamesItsCause() {
    QFETCH(QStringList, simOptions);
    QFETCH(QByteArray, message);
    SimulatedDevice device(simOptions);
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString trace = folder_.path() + "/refused.trace";

    const CliRun run =
        runCli({"send", "--port", device.path(), "-i", tableFile_, "--trace", trace});
    QVERIFY2(run.err.endsWith("Error processing id 005\nkestrix-cli: " + message),
             run.err.constData());
    QCOMPARE(run.exitCode, kDeviceFailure);
    // The trace says it too, after the reply it speaks of.
    const QByteArray text = readFile(trace);
    QVERIFY2(text.endsWith(" ---- " + message), text.right(200).constData());
}

// A device that greets with more than six bytes: the rest of its greeting is
// never taken for the reply to the first record.
void CliTest::longGreetingDoesNotBreakSend() {
    SimulatedDevice device({"--long-greeting"});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun run = runCli({"send", "--port", device.path(), "-i", tableFile_});
    QVERIFY2(run.err.endsWith("Done Sending to Device \n"), run.err.constData());
    QCOMPARE(run.exitCode, kSuccess);
}

void CliTest::silenceEndsTheCommand_data() {
    QTest::addColumn<QStringList>("command"); // without --port
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errorEnd");
    QTest::addColumn<int>("virtualMs");

    // Times: the wake-up pauses 110 ms, a read that gets nothing waits 4000 ms,
    // and a send lets the line fall quiet for 100 ms before its first record.
    QTest::addRow("no greeting") << QStringList{"load"} << QStringList{"--no-answer"}
                                 << kPortFailure
                                 << QByteArray("Error communicating with device\n"
                                               "kestrix-cli: no answer from a device on " +
                                               kInProcessPort + "\n")
                                 << 2 * (110 + 4000);
    QTest::addRow("no reply to a record")
        << QStringList{"send", "-i", tableFile_} << QStringList{"--mute-index", "5"}
        << kDeviceFailure
        << QByteArray("Error processing id 005\n"
                      "kestrix-cli: the device did not answer the record of index 5\n")
        << 110 + 100 + 4000;
    // Once a read inside a record has waited out its whole time-out, the line
    // is silent: the load fails then, not after every read still due has
    // waited too.
    const QString memory =
        writeFile(folder_.path(), "one-entry.txt", "entry 1 4 0000123 000001002 \"AB\"\n");
    const QByteArray cut = "Error receiving data \n"
                           "kestrix-cli: the device's data did not arrive whole\n";
    QTest::addRow("record cut before the text")
        << QStringList{"load"} << QStringList{"--memory", memory, "--cut-record", "text"}
        << kDeviceFailure << cut << 110 + 4000;
    QTest::addRow("record cut before the ID")
        << QStringList{"load"} << QStringList{"--memory", memory, "--cut-record", "id"}
        << kDeviceFailure << cut << 110 + 4000;
}

void CliTest::silenceEndsTheCommand() {
    QFETCH(QStringList, command);
    QFETCH(QStringList, simOptions);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errorEnd);
    QFETCH(int, virtualMs);
    InProcessDevice device(simOptions);
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun run = runCliInProcess(command << "--port" << kInProcessPort, device);

    QVERIFY2(run.err.endsWith(errorEnd), run.err.constData());
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(device.elapsed().count(), virtualMs);
}

// The device goes away in the middle of a paced load, as when the adapter is
// pulled out: the load ends at once and says why.
void CliTest::pulledAdapterEndsTheLoadAtOnce() {
    QByteArray entries;
    for (int index = 0; index < 310; ++index)
        entries += "entry " + QByteArray::number(index) + " 4 0000123 000001002 \"Room\"\n";
    const QString memory = writeFile(folder_.path(), "full.txt", entries);
    SimulatedDevice device({"--memory", memory, "--pace"});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    QProcess cli;
    cli.start(KESTRIX_CLI_EXECUTABLE, {"load", "--port", device.path()});
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT((err += cli.readAllStandardError()).contains("Connected to Device "),
                             10000);

    QElapsedTimer clock;
    clock.start();
    device.kill();
    QVERIFY(cli.waitForFinished(10000));

    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    err += cli.readAllStandardError();
    QVERIFY2(err.endsWith("Error receiving data \nkestrix-cli: line lost during the download\n"),
             err.constData());
    QCOMPARE(cli.exitCode(), kDeviceFailure);
}

// A control byte in a field would frame its record wrongly on the line: the
// send is refused before the port opens, naming the index and the field.
void CliTest::controlBytesAreNeverSent_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("says");
    QTest::addRow("escape in a text")
        << QByteArray("7,70000,0012345,Door\x1b[2J,slow,0,0")
        << QByteArray("index 7: the text holds the control character 0x1B");
    QTest::addRow("line feed in a capcode")
        << QByteArray("7,70000,\"12\n3\",Door,slow,0,0")
        << QByteArray("index 7: the capcode holds the control character 0x0A");
    QTest::addRow("DEL in a transmitter ID")
        << QByteArray("7,7\x7f,0012345,Door,slow,0,0")
        << QByteArray("index 7: the transmitter ID holds the control character 0x7F");
    QTest::addRow("EOT in a disabled entry's text, written as its picture")
        << QByteArray("7,70000,0012345,a\xE2\x90\x84"
                      "b,slow,1,0")
        << QByteArray("index 7: the text holds the control character 0x04");
}

void CliTest::controlBytesAreNeverSent() {
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, says);
    const QString path =
        writeFile(folder_.path(), "control.csv",
                  tableFileOf("0,70000,0012345,Front door,slow,0,0\r\n" + row + "\r\n"));
    SimulatedDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun run = runCli({"send", "--port", device.path(), "-i", path});
    QCOMPARE(run.exitCode, kDataFailure);
    QVERIFY2(run.err.contains(says), run.err.constData());
    QVERIFY2(!holdsControlBytes(run.err), run.err.toPercentEncoding().constData());
    QVERIFY(!run.err.contains("Trying to connect"));
    QCOMPARE(device.received(), QByteArray());
}

// Values the line would carry as something else are sent, each with one
// warning that says what goes out; an entry that is not sent warns of nothing.
void CliTest::sendWarnsOfValuesTheLineChanges() {
    const QString path = writeFile(folder_.path(), "changed-on-the-line.csv",
                                   "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                                   "0,-1,-1,Minus one,slow,0,0\r\n"
                                   "1,99999999,0012345,Too wide,slow,0,0\r\n"
                                   "2,,12ab,Letters,slow,0,0\r\n"
                                   "3,70000,0012345,Fine,12,0,0\r\n"
                                   "4,-1,-5,,slow,0,0\r\n"
                                   "5,0x10,0012345,Hex ID,slow,0,0\r\n"
                                   "\r\n"
                                   "setting,value\r\n"
                                   "fault hours,260\r\n"
                                   "level 1,-1\r\n"
                                   "level 2,$74CBB1\r\n"
                                   "version 2.4,0\r\n");
    SimulatedDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun run = runCli({"send", "--port", device.path(), "-i", path});
    QCOMPARE(run.exitCode, kSuccess);
    const QByteArray warnings =
        "kestrix-cli: warning: index 0 capcode \"-1\" goes out as 4294967, "
        "the unit will hold 4294967\n"
        "kestrix-cli: warning: index 0 transmitter ID \"-1\" goes out as 255255255, "
        "the unit will hold 16777215\n"
        "kestrix-cli: warning: index 1 transmitter ID \"99999999\" goes out as 245224255, "
        "the unit will hold 16113919\n"
        "kestrix-cli: warning: index 2 capcode \"12ab\" goes out as 0000012, "
        "the unit will hold 0000012\n"
        "kestrix-cli: warning: index 3 rate \"12\" goes out as 4, the unit will hold slow\n"
        "kestrix-cli: warning: fault hours \"260\" goes out as 4, the unit will hold 4\n"
        "kestrix-cli: warning: level 1 \"-1\" goes out as 4294967, "
        "the unit will hold 4294967\n";
    QVERIFY2(run.err.startsWith(warnings + "Trying to connect to device \n"), run.err.constData());
    QVERIFY(run.err.endsWith("Done Sending to Device \n"));
    // The settings record is unanswered: the simulator may read it after the
    // command has ended.
    QTRY_VERIFY(device.received().endsWith("\x05"
                                           "0\x04"
                                           "42949677654321"));
    const QByteArray received = device.received();
    QVERIFY(received.contains("\x01"
                              "000"
                              "\x02"
                              "44294967Minus one\x04\r255255255\r"));
    QVERIFY(received.contains("\x01"
                              "005"
                              "\x02"
                              "40012345Hex ID\x04\r000000016\r"));
}

// A full disk (writes fail) or a kill in the middle of the write: the old
// file stays as it was, and no temporary file outlives the next load.
void CliTest::loadOntoAFullDiskKeepsTheOldFile_data() {
    QTest::addColumn<AtTheLimit>("atTheLimit");
    QTest::addRow("every write past 4 KB fails") << AtTheLimit::WritesFail;
    QTest::addRow("killed when its write passes 4 KB") << AtTheLimit::Killed;
}

void CliTest::loadOntoAFullDiskKeepsTheOldFile() {
    QFETCH(AtTheLimit, atTheLimit);
    QTemporaryDir folder;
    const QString memory = writeFile(folder_.path(), "200-entries.txt", memoryOfEntries(200));
    SimulatedDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString file = writeFile(folder.path(), "device.csv", kDeviceTable);

    const CliRun full = runCliLimited({"load", "--port", device.path(), "-o", file}, 4, atTheLimit);

    QCOMPARE(readFile(file), kDeviceTable);
    if (atTheLimit == AtTheLimit::WritesFail) {
        QCOMPARE(full.exitCode, kFileFailure);
        QVERIFY2(full.err.endsWith("kestrix-cli: " + file.toUtf8() + ": File too large\n"),
                 full.err.constData());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"device.csv"});
    } else {
        QCOMPARE(full.exitCode, -1); // killed
    }

    const CliRun next = runCli({"load", "--port", device.path(), "-o", file});
    QCOMPARE(next.exitCode, kSuccess);
    QCOMPARE(readFile(file).count("Twenty-five characters..."), 200);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"device.csv"});
}

// A load of two entries: every byte each way, in the order the line carried
// them, one line per read or write.
void CliTest::traceOfAShortLoadShowsEveryByteInOrder() {
    const QString memory = writeFile(folder_.path(), "two-entries.txt",
                                     "fault 30\n"
                                     "level1 0000000\n"
                                     "level2 7654321\n"
                                     "entry 1 4 0000123 000001002 \"AB\"\n"
                                     "entry 7 6 1234567 000000000 \"\"\n");
    SimulatedDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString trace = folder_.path() + "/load.trace";

    const CliRun run = runCli({"load", "--port", device.path(), "--trace", trace});
    QCOMPARE(run.exitCode, kSuccess);

    const QStringList expected = {
        "---- queues cleared",
        "---- trying to connect to the device",
        "PC> 0d",
        "<DEV 52 45 41 44 59 0d", // READY CR
        "---- connected to the device",
        "---- queues cleared",
        "PC> 03",
        // index 1: kind, index, rate, capcode, text byte by byte, ID groups, trailer
        "<DEV 01",
        "<DEV 30 30 31",
        "<DEV 34",
        "<DEV 30 30 30 30 31 32 33",
        "<DEV 41",
        "<DEV 42",
        "<DEV 0d",
        "<DEV 30 30 30",
        "<DEV 30 30 31",
        "<DEV 30 30 32",
        "<DEV 0d",
        // index 7, a pendant with an empty text
        "<DEV 01",
        "<DEV 30 30 37",
        "<DEV 36",
        "<DEV 31 32 33 34 35 36 37",
        "<DEV 0d",
        "<DEV 30 30 30",
        "<DEV 30 30 30",
        "<DEV 30 30 30",
        "<DEV 0d",
        // settings: kind, lead byte, fault 30, Level 1, Level 2; then the end byte
        "<DEV 05",
        "<DEV 30",
        "<DEV 1e",
        "<DEV 30 30 30 30 30 30 30",
        "<DEV 37 36 35 34 33 32 31",
        "<DEV 04",
        "---- the device's data arrived whole",
    };
    const QByteArray text = readFile(trace);
    bool timesInOrder = false;
    QCOMPARE(traceWithoutTimes(text, &timesInOrder), expected);
    QVERIFY(timesInOrder);
    QVERIFY(text.startsWith("# kestrix-cli load on " + device.path().toUtf8() + "\n"));
    QVERIFY(text.contains(" <DEV 52 45 41 44 59 0d "));
    QVERIFY(text.contains("  READY.\n"));
}

// The trace is written whatever the outcome, marks the read that found the
// line silent, and says what the transfer made of it.
void CliTest::traceOfAFailedLoadShowsTheSilence() {
    SimulatedDevice device({"--silent-after-download"});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString trace = folder_.path() + "/silent.trace";

    const CliRun run = runCli({"load", "--port", device.path(), "--trace", trace});
    QVERIFY(run.err.endsWith("Error receiving data \nkestrix-cli: the device fell silent during "
                             "the download\n"));
    QCOMPARE(run.exitCode, kDeviceFailure);
    bool timesInOrder = false;
    const QStringList events = traceWithoutTimes(readFile(trace), &timesInOrder);
    QVERIFY(events.size() >= 3);
    QCOMPARE(events.mid(events.size() - 3, 1), QStringList{"PC> 03"});
    QVERIFY2(QRegularExpression("^<DEV read of 1 returned 0 after 4[0-9]{3} ms: time-out$")
                 .match(events.at(events.size() - 2))
                 .hasMatch(),
             qPrintable(events.at(events.size() - 2)));
    QCOMPARE(events.last(), QString("---- the device fell silent during the download"));
}

// A trace that the disk will not take once the transfer is over: a warning,
// and the exit status is the transfer's.
void CliTest::traceThatFailsAfterTheTransferIsAWarning() {
    const QString memory = writeFile(folder_.path(), "200-entries.txt", memoryOfEntries(200));
    SimulatedDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString trace = folder_.path() + "/too-large.trace";

    const CliRun run = runCliLimited({"load", "--port", device.path(), "--trace", trace}, 4,
                                     AtTheLimit::WritesFail);
    // The history may meet the limit too, with a warning of its own after this one.
    QVERIFY2(run.err.contains("Data received from Device \n"
                              "kestrix-cli: warning: trace not written: cannot write " +
                              trace.toUtf8() + ": File too large\n"),
             run.err.constData());
    QCOMPARE(run.exitCode, kSuccess);
    QCOMPARE(run.out.count("Twenty-five characters..."), 200);
}

// -o - prints the table on standard output, and nothing else goes there;
// -i - reads it from standard input, for send and verify alike.
void CliTest::standardStreamsCarryTheTable() {
    QTemporaryDir workingFolder;
    SimulatedDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun send =
        runCliIn(workingFolder.path(), {"send", "--port", device.path(), "-i", "-"}, kDeviceTable);
    QVERIFY2(send.err.endsWith("Done Sending to Device \n"), send.err.constData());
    QCOMPARE(send.exitCode, kSuccess);
    const CliRun load =
        runCliIn(workingFolder.path(), {"load", "--port", device.path(), "-o", "-", "--trace",
                                        folder_.path() + "/stdout.trace"});
    QCOMPARE(load.exitCode, kSuccess);
    QCOMPARE(load.out, kDeviceTable);
    QVERIFY2(load.err.endsWith("Data received from Device \n"), load.err.constData());
    const CliRun verify = runCliIn(workingFolder.path(),
                                   {"verify", "--port", device.path(), "-i", "-"}, kDeviceTable);
    QCOMPARE(verify.out, QByteArray());
    QCOMPARE(verify.exitCode, kSuccess);
    QCOMPARE(QDir(workingFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    const CliRun invalid = runCliIn(
        workingFolder.path(), {"verify", "--port", device.path(), "-i", "-"}, "index,nonsense\r\n");
    QCOMPARE(invalid.exitCode, kFileFailure);
    QVERIFY2(invalid.err.startsWith("kestrix-cli: standard input: line 1: "),
             invalid.err.constData());
}

// A file the command would write that cannot be written stops it before the
// port opens: every open of this device fails, so a command that got as far
// as opening would end with the port's status, not the file's.
void CliTest::outputThatCannotBeWrittenIsRefusedBeforeThePortOpens_data() {
    QTest::addColumn<QStringList>("arguments"); // FOLDER stands for a writable folder
    QTest::addColumn<QByteArray>("reason");
    QTest::addRow("-o in a missing folder")
        << QStringList{"load", "-o", "FOLDER/missing/device.csv"}
        << QByteArray("FOLDER/missing/device.csv: the folder FOLDER/missing does not exist");
    QTest::addRow("-o is a folder")
        << QStringList{"load", "-o", "FOLDER"} << QByteArray("FOLDER: not a regular file");
    QTest::addRow("-o is a pipe") << QStringList{"load", "-o", "FOLDER/pipe"}
                                  << QByteArray("FOLDER/pipe: not a regular file");
    QTest::addRow("-o is a loop of links")
        << QStringList{"load", "-o", "FOLDER/la"}
        << QByteArray("FOLDER/la: too many levels of symbolic links");
    QTest::addRow("--trace of a send in a missing folder")
        << QStringList{"send", "-i", "TABLE", "--trace", "FOLDER/missing/send.trace"}
        << QByteArray("the folder FOLDER/missing does not exist");
    QTest::addRow("--trace of a verify is a folder")
        << QStringList{"verify", "-i", "TABLE", "--trace", "FOLDER"}
        << QByteArray("FOLDER: not a regular file");
}

void CliTest::outputThatCannotBeWrittenIsRefusedBeforeThePortOpens() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, reason);
    QTemporaryDir folder;
    QVERIFY(mkfifo(QFile::encodeName(folder.path() + "/pipe").constData(), 0600) == 0);
    QVERIFY(QFile::link("lb", folder.path() + "/la") && QFile::link("la", folder.path() + "/lb"));
    arguments.replaceInStrings("FOLDER", folder.path()).replaceInStrings("TABLE", tableFile_);
    InProcessDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    device.failOpens({kestrix::PortErrorKind::Other, 5, "Input/output error", ""});

    const CliRun run = runCliInProcess(arguments << "--port" << kInProcessPort, device);

    QVERIFY2(run.err.startsWith("kestrix-cli: cannot write "), run.err.constData());
    QVERIFY2(run.err.contains(reason.replace("FOLDER", folder.path().toUtf8())),
             run.err.constData());
    QCOMPARE(run.exitCode, kFileFailure);
    QCOMPARE(device.received(), QByteArray());
}

// A folder this user may not write into: refused before the port (which is
// not there) is tried. Root writes anywhere, so as root the command runs as
// the user nobody.
void CliTest::readOnlyFolderIsRefusedBeforeThePortOpens() {
    QTemporaryDir folder;
    const QFileDevice::Permissions readAndSearch = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                   QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(folder.path(), readAndSearch | QFileDevice::WriteOwner));
    QVERIFY(QDir(folder.path()).mkdir("locked"));
    QVERIFY(QFile::setPermissions(folder.path() + "/locked", readAndSearch));
    const QString output = folder.path() + "/locked/device.csv";
    const QStringList arguments{"load", "--port", folder.path() + "/no-such-port", "-o", output};

    // The history goes where the user the command runs as can write it.
    QVERIFY(QDir(folder.path()).mkdir("state"));
    QVERIFY(QFile::setPermissions(folder.path() + "/state", readAndSearch |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::WriteOther));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", folder.path() + "/state");
    QProcess process;
    process.setProcessEnvironment(environment);
    if (geteuid() == 0)
        process.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                             KESTRIX_CLI_EXECUTABLE} +
                                     arguments);
    else
        process.start(KESTRIX_CLI_EXECUTABLE, arguments);
    const CliRun run = finish(process);

    QCOMPARE(run.err, "kestrix-cli: cannot write " + output.toUtf8() + ": the folder " +
                          folder.path().toUtf8() +
                          "/locked cannot be written: Permission denied\n");
    QCOMPARE(run.exitCode, kFileFailure);
}

// --quiet: nothing on standard error but the failure that ends the command,
// neither status texts nor warnings.
void CliTest::quietLeavesOnlyTheFailure() {
    const QString changing =
        writeFile(folder_.path(), "warned.csv", tableFileOf("0,-1,-1,Minus one,slow,0,0\r\n"));
    SimulatedDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const CliRun quiet = runCli({"send", "--quiet", "--port", device.path(), "-i", changing});
    QCOMPARE(quiet.err, QByteArray());
    QCOMPARE(quiet.exitCode, kSuccess);

    SimulatedDevice refusing({"--nak-index", "5"});
    QVERIFY2(refusing.isRunning(), qPrintable(refusing.errorText()));
    const CliRun refused = runCli({"send", "-q", "--port", refusing.path(), "-i", tableFile_});
    QCOMPARE(refused.err, QByteArray("kestrix-cli: the device rejected the record of index 5\n"));
    QCOMPARE(refused.exitCode, kDeviceFailure);
}

// --json: one object on one line of standard output for each command, with
// the outcome, the counts and what verify found; nothing else on standard
// output.
void CliTest::jsonTellsEachOutcome() {
    SimulatedDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString port = device.path();

    const CliRun send = runCli({"send", "--port", port, "-i", tableFile_, "--json"});
    QCOMPARE(send.exitCode, kSuccess);
    QCOMPARE(jsonOf(send), (QJsonObject{{"command", "send"},
                                        {"outcome", "success"},
                                        {"exit_status", 0},
                                        {"error", QJsonValue::Null},
                                        {"input", tableFile_},
                                        {"port", port},
                                        {"records_to_send", 3},
                                        {"records_accepted", 3},
                                        {"warnings", QJsonArray()}}));

    const QString loaded = folder_.path() + "/json-load.csv";
    const CliRun load = runCli({"load", "--json", "--port", port, "-o", loaded});
    QCOMPARE(jsonOf(load), (QJsonObject{{"command", "load"},
                                        {"outcome", "success"},
                                        {"exit_status", 0},
                                        {"error", QJsonValue::Null},
                                        {"output", loaded},
                                        {"port", port},
                                        {"records_received", 3},
                                        {"warnings", QJsonArray()}}));
    QCOMPARE(readFile(loaded), kDeviceTable);

    const QString memory =
        writeFile(folder_.path(), "json-changed.txt", deviceMemory("2", "Kitchen\\x1b[2J back"));
    SimulatedDevice changed({"--memory", memory});
    QVERIFY2(changed.isRunning(), qPrintable(changed.errorText()));
    const CliRun verify = runCli({"verify", "--port", changed.path(), "-i", tableFile_, "--json"});
    QCOMPARE(verify.exitCode, kDataFailure);
    const QJsonObject verified = jsonOf(verify);
    QCOMPARE(verified["outcome"], QJsonValue("data"));
    QCOMPARE(verified["exit_status"], QJsonValue(kDataFailure));
    QVERIFY(verified["error"].toString().startsWith("the device differs from "));
    QCOMPARE(verified["differing_items"], QJsonValue(2));
    const QJsonArray differences = verified["differences"].toArray();
    QCOMPARE(differences.size(), 2);
    QCOMPARE(differences[0].toObject()["index"], QJsonValue(0));
    QCOMPARE(differences[1].toObject()["index"], QJsonValue(5));
    QCOMPARE(differences[1].toObject()["device"].toString(), QString("\"Kitchen\\x1b[2J back\""));
    QVERIFY(!verify.err.isEmpty()); // the status texts and the failure still go there

    SimulatedDevice refusing({"--nak-index", "5"});
    QVERIFY2(refusing.isRunning(), qPrintable(refusing.errorText()));
    const QJsonObject refused =
        jsonOf(runCli({"send", "--json", "--port", refusing.path(), "-i", tableFile_}));
    QCOMPARE(refused["outcome"], QJsonValue("device"));
    QCOMPARE(refused["exit_status"], QJsonValue(kDeviceFailure));
    QCOMPARE(refused["error"], QJsonValue("the device rejected the record of index 5"));
    QCOMPARE(refused["records_accepted"], QJsonValue(1));

    const CliRun usage = runCli({"load", "--port", "0", "--json", "-o", loaded});
    QCOMPARE(usage.exitCode, kUsage);
    QCOMPARE(jsonOf(usage)["outcome"], QJsonValue("usage"));
    QCOMPARE(jsonOf(usage)["exit_status"], QJsonValue(kUsage));
}

// The bar counts the table's indices, those that hold nothing too, and a
// complete transfer leaves it full: a load of three entries, a send whose
// last record is index 303.
void CliTest::progressBarEndsAtTheLastIndex_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("lastStatus");
    QTest::addRow("load") << QStringList{"load", "-o", folder_.path() + "/bar.csv"}
                          << QByteArray("Data received from Device ");
    const QString table = writeFile(folder_.path(), "ends-at-303.csv",
                                    tableFileOf("0,70000,0012345,Front door,slow,0,0\r\n"
                                                "303,70001,0012346,Contact 2,fast,0,0\r\n"));
    QTest::addRow("send") << QStringList{"send", "-i", table}
                          << QByteArray("Done Sending to Device ");
}

void CliTest::progressBarEndsAtTheLastIndex() {
    QFETCH(QStringList, command);
    QFETCH(QByteArray, lastStatus);
    const QString memory =
        writeFile(folder_.path(), "bar-memory.txt", deviceMemory("2", "Kitchen\\x1b[2J back"));
    InProcessDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const QByteArray terminal =
        runCliOnTerminal(command << "--port" << kInProcessPort, device, "xterm");

    const QByteArray fullBar = "[" + QByteArray(40, '#') + "] 310/310";
    QVERIFY2(terminal.endsWith("\r\x1b[K" + lastStatus + "\n" + fullBar + "\n"),
             terminal.right(200).toPercentEncoding().constData());
}

// A terminal that takes no escape sequences, or no terminal at all, gets
// the status lines alone.
void CliTest::noEscapesWhereTheTerminalCannotTakeThem_data() {
    QTest::addColumn<QByteArray>("terminalType");
    QTest::addRow("TERM=dumb") << QByteArray("dumb");
    QTest::addRow("TERM unset") << QByteArray();
}

void CliTest::noEscapesWhereTheTerminalCannotTakeThem() {
    QFETCH(QByteArray, terminalType);
    const QString memory =
        writeFile(folder_.path(), "dumb-memory.txt", deviceMemory("2", "Kitchen\\x1b[2J back"));
    InProcessDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const QByteArray terminal =
        runCliOnTerminal({"load", "--port", kInProcessPort, "-o", folder_.path() + "/dumb.csv"},
                         device, terminalType);

    QCOMPARE(terminal, QByteArray("Trying to connect to device \n"
                                  "Connected to Device \n"
                                  "Data received from Device \n"));
}

void CliTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("outputHas");
    QTest::addColumn<QByteArray>("errorHas");
    QTest::addRow("overall help") << QStringList{"--help"} << kSuccess << QByteArray("  6  file: ")
                                  << QByteArray();
    QTest::addRow("help of a command")
        << QStringList{"verify", "--help"} << kSuccess
        << QByteArray("Usage: kestrix-cli verify --port N|PATH [--port N|PATH]... -i FILE|- "
                      "[--trace FILE|DIR/]\n")
        << QByteArray();
    QTest::addRow("help gives the Com numbers")
        << QStringList{"load", "--help"} << kSuccess
        << QByteArray("The serial port: a Com number 1 to 16") << QByteArray();
    QTest::addRow("help of ports bind")
        << QStringList{"ports", "bind", "--help"} << kSuccess
        << QByteArray("Usage: kestrix-cli ports bind N PATH|usb:VID:PID[:SERIAL] [OPTION]...\n")
        << QByteArray();
    QTest::addRow("help of ports unbind")
        << QStringList{"ports", "unbind", "-h"} << kSuccess
        << QByteArray("Usage: kestrix-cli ports unbind N [OPTION]...\n") << QByteArray();
    QTest::addRow("help of ports") << QStringList{"ports", "--help"} << kSuccess
                                   << QByteArray("  -q, --quiet ") << QByteArray();
    const QByteArray versionText = QByteArray("kestrix-cli ") + kestrix::kVersion +
                                   "\nCopyright (C) 2026 The Kestrix developers\n"
                                   "License GPLv3+: GNU GPL version 3 or later";
    QTest::addRow("version") << QStringList{"--version"} << kSuccess << versionText << QByteArray();
    QTest::addRow("version, short") << QStringList{"-v"} << kSuccess << versionText << QByteArray();
    QTest::addRow("no command") << QStringList() << kUsage << QByteArray()
                                << QByteArray("Try 'kestrix-cli --help'.");
    QTest::addRow("unknown command") << QStringList{"erase"} << kUsage << QByteArray()
                                     << QByteArray("Try 'kestrix-cli --help'.");
    QTest::addRow("send without a file")
        << QStringList{"send", "--port", "1"} << kUsage << QByteArray()
        << QByteArray("send: -i FILE is missing\nTry 'kestrix-cli send --help'.\n");
    QTest::addRow("load without a port") << QStringList{"load"} << kUsage << QByteArray()
                                         << QByteArray("Try 'kestrix-cli load --help'.");
    QTest::addRow("unknown option")
        << QStringList{"load", "--port", "1", "--fast"} << kUsage << QByteArray()
        << QByteArray("Unknown option 'fast'.\nTry 'kestrix-cli load --help'.");
    QTest::addRow("ports bind without its path")
        << QStringList{"ports", "bind", "3"} << kUsage << QByteArray()
        << QByteArray("Try 'kestrix-cli ports bind --help'.");
    QTest::addRow("Com number 0") << QStringList{"load", "--port", "0"} << kUsage << QByteArray()
                                  << QByteArray("load: the Com number must be 1 to 16, not '0'\n"
                                                "Try 'kestrix-cli load --help'.");
    QTest::addRow("Com number 17")
        << QStringList{"verify", "--port", "17", "-i", "x.csv"} << kUsage << QByteArray()
        << QByteArray("verify: the Com number must be 1 to 16, not '17'");
    QTest::addRow("JSON and the table on standard output")
        << QStringList{"load", "--port", "1", "--json"} << kUsage
        << QByteArray("\"outcome\":\"usage\"") << QByteArray("load: --json needs -o FILE");
    QTest::addRow("table file missing")
        << QStringList{"send", "--port", "1", "-i", "/no/such"} << kFileFailure << QByteArray()
        << QByteArray("kestrix-cli: /no/such: ");
}

void CliTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, outputHas);
    QFETCH(QByteArray, errorHas);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.contains(outputHas), run.out.constData());
    QVERIFY2(run.err.contains(errorHas), run.err.constData());
    QCOMPARE(run.err.isEmpty(), exitCode == kSuccess);
}

QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
