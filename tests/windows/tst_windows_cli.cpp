// kestrix-cli.exe, the Windows build, as an installer runs it there: under
// Wine, on COM1, which Wine maps to kestrix-sim on a pseudo-terminal. It
// checks what only the Win32 side does: the port's time-outs, its errors in
// the system's words, the table file on standard output byte for byte, file
// names beyond the ANSI code page in files and messages, the COM ports Windows
// lists, a Com number bound to COM19, which Wine maps to a second
// simulator, and two simulators behind ser2net on loopback, reached as
// network ports through Winsock, programmed at once.
//
// Two faults of the line stay with the Linux tests of the serial port, as
// Wine cannot show them: it does not refuse a second open of a COM port, and
// it reads a far end that is gone as silence, not as a lost line.

#include "cli_exit_statuses.h"
#include "file_contents.h"
#include "ser2net_server.h"
#include "simulated_device.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using kestrix::testing::Ser2netServer;
using kestrix::testing::SimulatedDevice;

namespace {

// A read that waits out its whole time-out takes this long.
constexpr qint64 kReadTotalTimeoutMs = 4000;
// A run that has not ended by then hangs.
constexpr int kRunTimeoutMs = 120000;

// A table file as a load writes it back after a send: every entry in the
// form a device keeps it, one text with a comma and quotes, one beyond
// ASCII, and a pendant, so the version 2.4 switch is on.
const QByteArray kDeviceTable = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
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

// kDeviceTable with another text at index 17.
QByteArray changedTable() {
    return QByteArray(kDeviceTable).replace("Stair B", "Stair C");
}

// A device memory of every index, for a load as long as a load can be.
QByteArray fullMemory() {
    QByteArray memory;
    for (int index = 0; index < 310; ++index)
        memory += "entry " + QByteArray::number(index) + " 4 0000123 000001002 \"Room\"\n";
    return memory;
}

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
};

// Runs the .exe under Wine in folder, where relative file names point, with
// the file input, if any, on its standard input. Its output goes through
// files, not pipes: Wine's services, which a run may start, inherit the
// output and would hold a pipe open.
CliRun runExe(const QString& folder, const QStringList& arguments, const QString& input = {}) {
    const QString out = folder + "/stdout";
    const QString err = folder + "/stderr";
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    process.setStandardOutputFile(out);
    process.setStandardErrorFile(err);
    QElapsedTimer clock;
    clock.start();
    process.start("wine", QStringList{KESTRIX_WINDOWS_CLI} + arguments);
    CliRun run;
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.elapsedMs = clock.elapsed();
    run.exitCode = process.exitCode();
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

// The status texts as standard error shows them: Windows ends each line with CR LF.
QByteArray errorLines(const QByteArrayList& lines) {
    return lines.join("\r\n") + "\r\n";
}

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

} // namespace

class WindowsCliTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sendLoadAndVerifyOnCom1();
    void verifyPrintsEachDifference();
    void fullLoadWaitsForNoTimeOut();
    void comNumbersAndOutputsChecked();
    void fileNamesBeyondTheCodePage();
    void comNumberBoundToCom19();
    void refusalNamesItsCause_data();
    void refusalNamesItsCause();
    void portFailures_data();
    void portFailures();
    void reportPointsToTheWindow();
    void twoUnitsThroughSer2net();

private:
    QTemporaryDir folder_;
};

void WindowsCliTest::initTestCase() {
    QVERIFY2(QFile::exists(KESTRIX_WINDOWS_CLI), KESTRIX_WINDOWS_CLI);
    QVERIFY(folder_.isValid());
    QVERIFY(writeFile(folder_.filePath("device.csv"), kDeviceTable));
    QVERIFY(writeFile(folder_.filePath("changed.csv"), changedTable()));
}

// Send through port number 1, load back into a file and onto standard
// output, and get the same bytes; verify finds no difference.
void WindowsCliTest::sendLoadAndVerifyOnCom1() {
    SimulatedDevice device({"--link", KESTRIX_WINE_COM1});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString folder = folder_.path();

    const CliRun send = runExe(folder, {"send", "--port", "1", "-i", "device.csv"});
    QCOMPARE(send.err,
             errorLines({"Trying to connect to device ", "Connected to device", "Processed ID 1",
                         "Processed ID 17", "Processed ID 308", "Done Sending to Device "}));
    QCOMPARE(send.exitCode, kSuccess);

    const CliRun load = runExe(folder, {"load", "--port", "1", "-o", "loaded.csv"});
    QCOMPARE(load.err, errorLines({"Trying to connect to device ", "Connected to Device ",
                                   "Data received from Device "}));
    QCOMPARE(load.exitCode, kSuccess);
    QCOMPARE(readFile(folder_.filePath("loaded.csv")), kDeviceTable);

    const CliRun print = runExe(folder, {"load", "--port", "1"});
    QCOMPARE(print.exitCode, kSuccess);
    QCOMPARE(print.out, kDeviceTable);

    const CliRun verify = runExe(folder, {"verify", "--port", "1", "-i", "device.csv"});
    QCOMPARE(verify.out, QByteArray());
    QCOMPARE(verify.exitCode, kSuccess);

    const CliRun fromInput = runExe(folder, {"verify", "--port", "1", "-i", "-", "--json"},
                                    folder_.filePath("device.csv"));
    QVERIFY2(fromInput.out.startsWith("{\"command\":\"verify\",\"outcome\":\"success\""),
             fromInput.out.constData());
    QCOMPARE(fromInput.exitCode, kSuccess);
}

// Windows gives USB adapters Com numbers up to 255: such a number is opened,
// one beyond it is a usage error; an output whose folder is missing stops the
// command before the port opens.
void WindowsCliTest::comNumbersAndOutputsChecked() {
    const CliRun high = runExe(folder_.path(), {"load", "--port", "200"});
    QVERIFY2(high.err.contains("Port: \\\\.\\COM200\r\n"), high.err.constData());
    QCOMPARE(high.exitCode, kPortFailure);
    const CliRun beyond = runExe(folder_.path(), {"load", "--port", "256"});
    QVERIFY2(beyond.err.contains("load: the Com number must be 1 to 255, not '256'"),
             beyond.err.constData());
    QCOMPARE(beyond.exitCode, kUsage);

    SimulatedDevice device({"--link", KESTRIX_WINE_COM1});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const CliRun missing =
        runExe(folder_.path(), {"load", "--port", "1", "-o", "missing\\device.csv"});
    QVERIFY2(missing.err.startsWith("kestrix-cli: cannot write missing\\device.csv: "),
             missing.err.constData());
    QCOMPARE(missing.exitCode, kFileFailure);
    QCOMPARE(device.received(), QByteArray());
}

void WindowsCliTest::verifyPrintsEachDifference() {
    SimulatedDevice device({"--link", KESTRIX_WINE_COM1});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    QCOMPARE(runExe(folder_.path(), {"send", "--port", "1", "-i", "device.csv"}).exitCode,
             kSuccess);

    const CliRun verify = runExe(folder_.path(), {"verify", "--port", "1", "-i", "changed.csv"});
    QCOMPARE(verify.out, QByteArray("index 17 text: expected \"Stair C\", device \"Stair B\"\n"));
    QVERIFY2(verify.err.endsWith("kestrix-cli: the device differs from changed.csv in 1 "
                                 "field\r\n"),
             verify.err.constData());
    QCOMPARE(verify.exitCode, kDataFailure);
}

// A load of all 310 entries as fast as the device sends: each read ends when
// its bytes are in, none waits out a time-out. The trace times the line
// alone; the figure is printed for the record.
void WindowsCliTest::fullLoadWaitsForNoTimeOut() {
    const QString memory = folder_.filePath("full-memory.txt");
    QVERIFY(writeFile(memory, fullMemory()));
    SimulatedDevice device({"--link", KESTRIX_WINE_COM1, "--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun load = runExe(folder_.path(), {"load", "--port", "1", "--trace", "full.trace"});
    QCOMPARE(load.exitCode, kSuccess);
    QCOMPARE(load.out.count("0000123"), 310);

    const QByteArray trace = readFile(folder_.filePath("full.trace"));
    QVERIFY2(trace.startsWith("# kestrix-cli load on \\\\.\\COM1\n"), trace.left(80).constData());
    const double lineMs = lastEventMs(trace);
    qInfo("full load: %.0f ms on the line, %lld ms with the start of Wine", lineMs, load.elapsedMs);
    QVERIFY2(lineMs > 0 && lineMs < kReadTotalTimeoutMs, qPrintable(QString::number(lineMs)));
}

// Names that the ANSI code page cannot hold reach the file system whole: the
// program takes its arguments as Windows hands them over, in UTF-16.
void WindowsCliTest::fileNamesBeyondTheCodePage() {
    SimulatedDevice device({"--link", KESTRIX_WINE_COM1});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    QCOMPARE(runExe(folder_.path(), {"send", "--port", "1", "-i", "device.csv"}).exitCode,
             kSuccess);
    const QString name = QString::fromUtf8("Ger\xC3\xA4t \xCE\x94 \xE7\x8C\xAB.csv");

    const CliRun load = runExe(folder_.path(), {"load", "--port", "1", "-o", name});
    QCOMPARE(load.exitCode, kSuccess);
    QCOMPARE(readFile(folder_.filePath(name)), kDeviceTable);

    // A message names such a file in UTF-8, not in the 8-bit code page.
    const QString missing = QString::fromUtf8("Ordner \xCE\x94 \xE7\x8C\xAB\\") + name;
    const CliRun refused = runExe(folder_.path(), {"load", "--port", "1", "-o", missing});
    QVERIFY2(refused.err.startsWith("kestrix-cli: cannot write " + missing.toUtf8() + ": "),
             refused.err.constData());
    QCOMPARE(refused.exitCode, kFileFailure);
}

// Discovery lists the COM ports of Wine's registry; "ports bind 3 COM19"
// makes Com 3 open \\.\COM19, for a send and a load, until it is unbound.
void WindowsCliTest::comNumberBoundToCom19() {
    runExe(folder_.path(), {"ports", "unbind", "3"}); // a binding left by a run cut short
    SimulatedDevice device({"--link", KESTRIX_WINE_COM19});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun bind = runExe(folder_.path(), {"ports", "bind", "3", "COM19"});
    QCOMPARE(bind.out, QByteArray("Com 3 is bound to \\\\.\\COM19.\n"));
    QCOMPARE(bind.exitCode, kSuccess);
    const CliRun ports = runExe(folder_.path(), {"ports"});
    QCOMPARE(ports.exitCode, kSuccess);
    for (const char* row : {R"(^\\\\\.\\COM1 .* 1$)", R"(^\\\\\.\\COM19 .* 3,19$)"})
        QVERIFY2(QString::fromUtf8(ports.out).contains(
                     QRegularExpression(row, QRegularExpression::MultilineOption)),
                 ports.out.constData());

    QCOMPARE(runExe(folder_.path(), {"send", "--port", "3", "-i", "device.csv"}).exitCode,
             kSuccess);
    const CliRun load = runExe(folder_.path(), {"load", "--port", "3"});
    QCOMPARE(load.exitCode, kSuccess);
    QCOMPARE(load.out, kDeviceTable);

    const CliRun unbind = runExe(folder_.path(), {"ports", "unbind", "3"});
    QCOMPARE(unbind.out, QByteArray("Com 3 is unbound: it opens \\\\.\\COM3.\n"));
}

void WindowsCliTest::refusalNamesItsCause_data() {
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("waitsOutATimeOut");
    QTest::addRow("NAK") << QStringList{"--nak-index", "17"}
                         << QByteArray("the device rejected the record of index 17") << false;
    QTest::addRow("no reply") << QStringList{"--mute-index", "17"}
                              << QByteArray("the device did not answer the record of index 17")
                              << true;
}

void WindowsCliTest::refusalNamesItsCause() {
    QFETCH(QStringList, simOptions);
    QFETCH(QByteArray, message);
    QFETCH(bool, waitsOutATimeOut);
    SimulatedDevice device(QStringList{"--link", KESTRIX_WINE_COM1} + simOptions);
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun send = runExe(folder_.path(), {"send", "--port", "1", "-i", "device.csv"});
    QVERIFY2(send.err.endsWith(errorLines(
                 {"Processed ID 1", "Error processing id 017", "kestrix-cli: " + message})),
             send.err.constData());
    QCOMPARE(send.exitCode, kDeviceFailure);
    QCOMPARE(send.elapsedMs >= kReadTotalTimeoutMs, waitsOutATimeOut);
}

void WindowsCliTest::portFailures_data() {
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("timeOutsWaited");

    // The system's own words, then the ports that are there: COM1 among them.
    QTest::addRow("no such port")
        << QStringList() << "7"
        << QByteArray("kestrix-cli: Cannot open serial port: Error 2 File not found\r\n"
                      "Port: \\\\.\\COM7\r\n"
                      "No port by that name. The serial ports present:\r\n"
                      "  \\\\.\\COM1  serial port\r\n")
        << 0;
    // Each of the two wake-ups waits out its read's whole time-out.
    QTest::addRow("mute device") << QStringList{"--no-answer"} << "1"
                                 << QByteArray("Error communicating with device\r\n") << 2;
    // Five bytes and silence: the read ends 100 ms after the fifth byte.
    QTest::addRow("greeting cut short") << QStringList{"--short-greeting"} << "1"
                                        << QByteArray("Error communicating with device\r\n") << 0;
}

void WindowsCliTest::portFailures() {
    QFETCH(QStringList, simOptions);
    QFETCH(QString, port);
    QFETCH(QByteArray, message);
    QFETCH(int, timeOutsWaited);
    SimulatedDevice device(QStringList{"--link", KESTRIX_WINE_COM1} + simOptions);
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

    const CliRun load = runExe(folder_.path(), {"load", "--port", port});
    QVERIFY2(load.err.contains(message), load.err.constData());
    QCOMPARE(load.exitCode, kPortFailure);
    QCOMPARE(load.out, QByteArray());
    QVERIFY2(load.elapsedMs >= timeOutsWaited * kReadTotalTimeoutMs &&
                 load.elapsedMs < (timeOutsWaited + 1) * kReadTotalTimeoutMs,
             qPrintable(QString::number(load.elapsedMs)));
}

// kestrix-cli.exe is built without Qt: report says so, and where the
// report is written instead, and writes nothing.
void WindowsCliTest::reportPointsToTheWindow() {
    QVERIFY(writeFile(folder_.filePath("table.csv"), kDeviceTable));
    const CliRun report =
        runExe(folder_.path(), {"report", "-i", "table.csv", "-o", "report.pdf", "--json"});
    QCOMPARE(report.exitCode, kUnexpected);
    QVERIFY2(report.err.contains("this build of kestrix-cli cannot write reports; use \"Save "
                                 "report as PDF...\""),
             report.err.constData());
    QVERIFY(report.out.contains("\"outcome\":\"unexpected\""));
    QVERIFY(!QFile::exists(folder_.filePath("report.pdf")));
}

// Network ports through Winsock: ser2net on this machine's loopback serves
// two simulators, one over RFC 2217 and one as raw TCP; a send programs both
// at once, each with its result line, and a load over RFC 2217 brings the
// table back.
void WindowsCliTest::twoUnitsThroughSer2net() {
    if (!Ser2netServer::isInstalled())
        QSKIP("ser2net is not installed (scripts/install-deps installs it)");
    SimulatedDevice first;
    SimulatedDevice second;
    QVERIFY2(first.isRunning() && second.isRunning(), qPrintable(first.errorText()));
    Ser2netServer firstServer(first.path());
    Ser2netServer secondServer(second.path());
    QVERIFY2(firstServer.isReady() && secondServer.isReady(), qPrintable(firstServer.output()));
    const QString rfc2217 = firstServer.rfc2217Url();
    const QString raw = secondServer.socketUrl();

    const CliRun send =
        runExe(folder_.path(), {"send", "-i", "device.csv", "--port", rfc2217, "--port", raw});
    for (const QString& url : {rfc2217, raw})
        QVERIFY2(send.err.contains("kestrix-cli: " + url.toUtf8() + ": success\r\n"),
                 send.err.constData());
    QCOMPARE(send.exitCode, kSuccess);

    const CliRun load = runExe(folder_.path(), {"load", "--port", rfc2217, "-o", "network.csv"});
    QVERIFY2(load.exitCode == kSuccess, load.err.constData());
    QCOMPARE(readFile(folder_.filePath("network.csv")), kDeviceTable);
    const CliRun verify = runExe(folder_.path(), {"verify", "--port", raw, "-i", "device.csv"});
    QVERIFY2(verify.exitCode == kSuccess, verify.err.constData());
}

QTEST_GUILESS_MAIN(WindowsCliTest)
#include "tst_windows_cli.moc"
