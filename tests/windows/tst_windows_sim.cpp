// kestrix-sim.exe, the Windows build, as a trainer runs it there: under Wine,
// serving the device on COM1, one end of a null-modem pair (two
// pseudo-terminals joined by the test), while kestrix-cli.exe runs the
// transfers on COM19, the other end. It checks what only the Win32 side of the
// simulator does: the port it opens by each form of its name, reads that end
// as soon as bytes come, 9600 baud pacing, the memory it saves, Ctrl+C, and
// the failures it reports.

#include "cli_exit_statuses.h"
#include "file_contents.h"
#include "memory_of_entries.h"
#include "null_modem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using kestrix::testing::NullModem;

namespace {

// A run that has not ended by then hangs.
constexpr int kRunTimeoutMs = 120000;
// Wine may take several seconds to start a program on a busy machine.
constexpr int kReadyTimeoutMs = 30000;
// The simulator's exit statuses: usage, a failure, Ctrl+C.
constexpr int kSimUsage = 2;
constexpr int kSimFailure = 1;
constexpr int kSimStoppedByCtrlC = 130;
// The simulator's end is COM1, the tool's is COM19 (com1 and com19 are the
// links that the prefix maps them to).
const QString kSimPort = "COM1";
const QString kToolPort = "19";

// A table with an entry of each rate, a pendant and a text beyond ASCII, as a
// load writes it.
const QByteArray kTable = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                          "1,4660,0000042,\"Lobby, \"\"east\"\"\",fast,0,0\r\n"
                          "17,70000,1234567,Stair B,medium,0,1\r\n"
                          "308,16777215,7654321,K\xC3\xBC"
                          "che,slow,0,0\r\n"
                          "\r\n"
                          "setting,value\r\n"
                          "fault hours,30\r\n"
                          "level 1,0000042\r\n"
                          "level 2,7654321\r\n"
                          "version 2.4,1\r\n";

// The simulator's memory after kTable was sent, written by hand from the
// memory file's layout: IDs as their three byte groups (4660 is 0x001234),
// the rate digit with 4 for a pendant, the text in Windows-1252.
const QByteArray kSavedMemory = "# kestrix-sim memory\n"
                                "fault 30\n"
                                "level1 0000042\n"
                                "level2 7654321\n"
                                "entry 1 1 0000042 000018052 \"Lobby, \"east\"\"\n"
                                "entry 17 6 1234567 001017112 \"Stair B\"\n"
                                "entry 308 4 7654321 255255255 \"K\\xFCche\"\n";

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The milliseconds of the last event of a trace: the transfer's length,
// without the time Wine takes to start the program.
double lastEventMs(const QByteArray& trace) {
    static const QRegularExpression event(R"(^\+ *([0-9.]+) )",
                                          QRegularExpression::MultilineOption);
    double last = -1;
    for (QRegularExpressionMatchIterator it = event.globalMatch(QString::fromLatin1(trace));
         it.hasNext();)
        last = it.next().captured(1).toDouble();
    return last;
}

// kestrix-sim.exe under Wine for the life of the object, its output in files
// of folder (Wine's services, which a run may start, would hold a pipe open).
class WindowsSimulator {
public:
    WindowsSimulator(const QString& folder, const QStringList& arguments)
        : out_(folder + "/sim.out"), err_(folder + "/sim.err") {
        QFile::remove(out_);
        QFile::remove(err_);
        process_.setWorkingDirectory(folder);
        process_.setStandardOutputFile(out_);
        process_.setStandardErrorFile(err_);
        process_.start("wine", QStringList{KESTRIX_WINDOWS_SIM} + arguments);
    }
    ~WindowsSimulator() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kRunTimeoutMs);
        }
    }
    WindowsSimulator(const WindowsSimulator&) = delete;
    WindowsSimulator& operator=(const WindowsSimulator&) = delete;

    // The first line the simulator printed, its port's path, once it is
    // ready; empty when it ended or did not get ready in time.
    QString waitUntilReady() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kReadyTimeoutMs && process_.state() != QProcess::NotRunning) {
            const QByteArray out = readFile(out_);
            if (out.contains('\n'))
                return QString::fromLatin1(out.left(out.indexOf('\n'))).trimmed();
            process_.waitForFinished(50);
        }
        return {};
    }

    // Waits for the end; the exit code, or -1 when it did not end normally.
    int waitForExit() {
        if (!process_.waitForFinished(kRunTimeoutMs) ||
            process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

    // Sends SIGINT, which Wine hands to the program as Ctrl+C.
    bool pressCtrlC() { return ::kill(static_cast<pid_t>(process_.processId()), SIGINT) == 0; }

    QByteArray errorOutput() const { return readFile(err_); }

private:
    QString out_;
    QString err_;
    QProcess process_;
};

} // namespace

class WindowsSimTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sendLoadAndVerifyThroughThePair();
    void portNamedInEachForm_data();
    void portNamedInEachForm();
    void pacedLoadTakesTheLineTime();
    void ctrlCEndsIt();
    void refusals_data();
    void refusals();

private:
    // kestrix-cli.exe under Wine in the test's folder, on the tool's end.
    Run runTool(const QStringList& arguments);

    QTemporaryDir folder_;
    NullModem modem_;
};

void WindowsSimTest::initTestCase() {
    QVERIFY2(QFile::exists(KESTRIX_WINDOWS_SIM), KESTRIX_WINDOWS_SIM);
    QVERIFY2(QFile::exists(KESTRIX_WINDOWS_CLI), KESTRIX_WINDOWS_CLI);
    QVERIFY(folder_.isValid());
    QVERIFY(modem_.isOpen());
    for (const auto& [link, end] : {std::pair{KESTRIX_WINE_COM1, 0}, {KESTRIX_WINE_COM19, 1}}) {
        QFile::remove(link);
        QVERIFY(QFile::link(QString::fromStdString(modem_.end(end)), link));
    }
    QVERIFY(writeFile(folder_.filePath("table.csv"), kTable));
}

void WindowsSimTest::cleanupTestCase() {
    QFile::remove(KESTRIX_WINE_COM1);
    QFile::remove(KESTRIX_WINE_COM19);
}

Run WindowsSimTest::runTool(const QStringList& arguments) {
    const QString out = folder_.filePath("tool.out");
    const QString err = folder_.filePath("tool.err");
    QProcess process;
    process.setWorkingDirectory(folder_.path());
    process.setStandardOutputFile(out);
    process.setStandardErrorFile(err);
    process.start("wine", QStringList{KESTRIX_WINDOWS_CLI} + arguments);
    Run run;
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

// A send stores the table in the simulator and saves its memory, and a second
// send saves it over the file that is there; a load brings the table back
// byte for byte, and verify finds no difference; the simulator's log holds
// what the tool sent.
void WindowsSimTest::sendLoadAndVerifyThroughThePair() {
    const QString saved = folder_.filePath("saved.txt");
    const QString log = folder_.filePath("received.log");
    WindowsSimulator simulator(
        folder_.path(), {"--port", kSimPort, "--save", "saved.txt", "--log", "received.log"});
    QCOMPARE(simulator.waitUntilReady(), QString(R"(\\.\COM1)"));

    const Run send = runTool({"send", "--port", kToolPort, "-i", "table.csv"});
    QVERIFY2(send.exitCode == kSuccess, send.err.constData());
    QTRY_COMPARE(readFile(saved), kSavedMemory);
    QVERIFY(writeFile(saved, "an older memory\n"));
    const Run again = runTool({"send", "--port", kToolPort, "-i", "table.csv"});
    QVERIFY2(again.exitCode == kSuccess, again.err.constData());
    QTRY_COMPARE(readFile(saved), kSavedMemory);
    const Run load = runTool({"load", "--port", kToolPort, "-o", "loaded.csv"});
    QVERIFY2(load.exitCode == kSuccess, load.err.constData());
    QCOMPARE(readFile(folder_.filePath("loaded.csv")), kTable);
    const Run verify = runTool({"verify", "--port", kToolPort, "-i", "table.csv"});
    QVERIFY2(verify.exitCode == kSuccess, verify.err.constData());

    // Each transfer wakes the device with a CR; a load asks with 0x03.
    const QByteArray received = readFile(log);
    QVERIFY2(received.startsWith("\r\x01"
                                 "001\x02"
                                 "10000042Lobby, \"east\"\x04\r000018052\r"),
             received.left(60).toHex(' ').constData());
    QVERIFY(received.contains("\x05"
                              "0\x1e"
                              "00000427654321"));
    QCOMPARE(received.count('\x03'), 2);
}

void WindowsSimTest::portNamedInEachForm_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("COM name") << "COM1";
    QTest::addRow("COM name in lower case") << "com1";
    QTest::addRow("number") << "1";
    QTest::addRow("device path") << R"(\\.\COM1)";
}

// Every form opens the same port, which the tool then reaches.
void WindowsSimTest::portNamedInEachForm() {
    QFETCH(QString, name);
    WindowsSimulator simulator(folder_.path(), {"--port", name});
    QCOMPARE(simulator.waitUntilReady(), QString(R"(\\.\COM1)"));
    const Run load = runTool({"load", "--port", kToolPort});
    QVERIFY2(load.exitCode == kSuccess, load.err.constData());
    QVERIFY2(load.out.startsWith("index,transmitter id,"), load.out.constData());
}

// 30 entries of 48 bytes, the settings and the end byte: 1458 bytes, 1519 ms
// at 9600 baud. Unpaced, the load takes a few tens of milliseconds.
void WindowsSimTest::pacedLoadTakesTheLineTime() {
    QVERIFY(writeFile(folder_.filePath("memory.txt"), kestrix::testing::memoryOfEntries(30)));
    WindowsSimulator simulator(folder_.path(),
                               {"--port", kSimPort, "--pace", "--memory", "memory.txt"});
    QVERIFY(!simulator.waitUntilReady().isEmpty());

    const Run load =
        runTool({"load", "--port", kToolPort, "-o", "paced.csv", "--trace", "paced.trace"});

    QVERIFY2(load.exitCode == kSuccess, load.err.constData());
    QCOMPARE(readFile(folder_.filePath("paced.csv")).count("Twenty-five characters..."), 30);
    const double lineMs = lastEventMs(readFile(folder_.filePath("paced.trace")));
    QVERIFY2(lineMs >= 1500, qPrintable(QString::number(lineMs)));
}

// Ctrl+C ends the simulator with 130 and releases the port for the next one.
void WindowsSimTest::ctrlCEndsIt() {
    {
        WindowsSimulator simulator(folder_.path(), {"--port", kSimPort});
        QVERIFY(!simulator.waitUntilReady().isEmpty());
        QVERIFY(simulator.pressCtrlC());
        QCOMPARE(simulator.waitForExit(), kSimStoppedByCtrlC);
        QCOMPARE(simulator.errorOutput(), QByteArray());
    }
    WindowsSimulator next(folder_.path(), {"--port", kSimPort});
    QCOMPARE(next.waitUntilReady(), QString(R"(\\.\COM1)"));
}

void WindowsSimTest::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("error");
    QTest::addRow("no port") << QStringList{"--pace"} << kSimUsage
                             << QByteArray("kestrix-sim: name the serial port to serve on with "
                                           "--port, such as --port COM2\r\n");
    QTest::addRow("a link") << QStringList{"--port", kSimPort, "--link", "com1"} << kSimUsage
                            << QByteArray("kestrix-sim: --link needs a pseudo-terminal, which "
                                          "Windows does not have: name a serial port with --port"
                                          "\r\n");
    // The prefix maps no COM7.
    QTest::addRow("a port not there") << QStringList{"--port", "COM7"} << kSimFailure
                                      << QByteArray(R"(kestrix-sim: cannot open \\.\COM7: )");
    QTest::addRow("a memory file not there")
        << QStringList{"--port", kSimPort, "--memory", "missing.txt"} << kSimFailure
        << QByteArray("kestrix-sim: cannot read missing.txt\r\n");
}

void WindowsSimTest::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, error);
    WindowsSimulator simulator(folder_.path(), arguments);

    QCOMPARE(simulator.waitForExit(), exitCode);
    QVERIFY2(simulator.errorOutput().startsWith(error), simulator.errorOutput().constData());
}

QTEST_GUILESS_MAIN(WindowsSimTest)
#include "tst_windows_sim.moc"
