// kestrix-sim's side of the wire, driven through the real port with bytes
// written by hand from the record layouts: the download stream with each of
// its faults, replies to upload records, the memory file it saves and loads,
// and line pacing. A wake-up after the bytes under test brings the greeting
// as an end mark, so that a device that sends nothing more is seen at once,
// not after the line's time-out.

#include "file_contents.h"
#include "memory_of_entries.h"
#include "null_modem.h"
#include "serial_port_posix.h"
#include "simulated_device.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <vector>

using kestrix::SerialPort;
using kestrix::testing::NullModem;
using kestrix::testing::SimulatedDevice;

namespace {

// Two entries, one a pendant with a Windows-1252 letter, and the settings.
const QByteArray kMemoryFile = "# two entries\n"
                               "fault 30\n"
                               "level1 1234567\n"
                               "entry 0 4 0000123 001017112 \"Front door\"\n"
                               "entry 301 6 0000042 000000001 \"Caf\\xE9\"\n";

// Download records: SOH, index, rate digit, capcode, text, CR, ID digits, trailer.
const QByteArray kDownloadEntry0 =
    QByteArray("\x01") + "000" + "4" + "0000123" + "Front door" + "\r" + "001017112" + "\r";
const QByteArray kDownloadEntry301 =
    QByteArray("\x01") + "301" + "6" + "0000042" + "Caf\xE9" + "\r" + "000000001" + "\r";
// Settings: ENQ, lead byte, fault hours as a byte, level 1, level 2; then EOT.
const QByteArray kDownloadSettings = QByteArray("\x05") + "0" + "\x1e" + "1234567" + "0000000";
const QByteArray kEnd = "\x04";
const QByteArray kWakeUp = "\r";
const QByteArray kGreeting = "READY\r";
const QByteArray kGarbage("\r\n\0x", 4);

// Upload records: SOH, index, STX, rate digit, capcode, text, EOT, CR, ID digits, CR.
const QByteArray kUploadEntry0 = QByteArray("\x01") + "000" + "\x02" + "4" + "0000123" +
                                 "Front door" + "\x04" + "\r" + "001017112" + "\r";
const QByteArray kUploadEntry5 = QByteArray("\x01") + "005" + "\x02" + "0" + "0000000" +
                                 "            " + "\x04" + "\r" + "000000000" + "\r";
const QByteArray kUploadSettings = QByteArray("\x05") + "0" + "\x1e" + "1234567" + "0000000";

const QByteArray kSavedHeader = "# kestrix-sim memory\n"
                                "fault 30\n"
                                "level1 1234567\n"
                                "level2 0000000\n";
const QByteArray kSavedEntry0 = "entry 0 4 0000123 001017112 \"Front door\"\n";
const QByteArray kSavedEntry5 = "entry 5 0 0000000 000000000 \"            \"\n";

std::vector<std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

QByteArray readUpTo(SerialPort& port, std::size_t count) {
    std::vector<std::uint8_t> buffer(count);
    buffer.resize(port.read(buffer).count);
    return QByteArray(reinterpret_cast<const char*>(buffer.data()),
                      static_cast<qsizetype>(buffer.size()));
}

} // namespace

class TestSimulator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void download_data();
    void download();
    void upload_data();
    void upload();
    void savedMemoryGoesBackOut();
    void pacedLineTakesItsTime();
    void badMemoryFileStopsTheSimulator();
    void stopSignalEndsItAtOnce_data();
    void stopSignalEndsItAtOnce();
    void servesAnExistingPort();
    void refusesALineItCannotServe_data();
    void refusesALineItCannotServe();

private:
    QTemporaryDir files_;
    QString memoryFile_;
};

void TestSimulator::initTestCase() {
    memoryFile_ = files_.filePath("memory.txt");
    QVERIFY(writeFile(memoryFile_, kMemoryFile));
}

void TestSimulator::download_data() {
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QByteArray>("stream");

    QTest::addRow("whole memory") << QStringList()
                                  << kDownloadEntry0 + kDownloadEntry301 + kDownloadSettings + kEnd;
    QTest::addRow("garbage before each record")
        << QStringList{"--garbage"}
        << kGarbage + kDownloadEntry0 + kGarbage + kDownloadEntry301 + kDownloadSettings + kEnd;
    QTest::addRow("abort after one record")
        << QStringList{"--abort-after", "1"} << kDownloadEntry0 + "\xff";
    QTest::addRow("abort before any record")
        << QStringList{"--abort-after", "0"} << QByteArray("\xff");
    QTest::addRow("first record cut before its capcode") << QStringList{"--cut-record", "capcode"}
                                                         << QByteArray("\x01"
                                                                       "000"
                                                                       "4");
    QTest::addRow("first record cut before its trailer")
        << QStringList{"--cut-record", "trailer"} << kDownloadEntry0.chopped(1);
    QTest::addRow("silence after the command")
        << QStringList{"--silent-after-download"} << QByteArray();
}

void TestSimulator::download() {
    QFETCH(QStringList, simArguments);
    QFETCH(QByteArray, stream);
    SimulatedDevice device(simArguments << "--memory" << memoryFile_);
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    SerialPort port;
    QVERIFY(!port.open(device.path().toStdString()));

    port.write(bytesOf("\x03" + kWakeUp));

    QCOMPARE(readUpTo(port, static_cast<std::size_t>(stream.size() + kGreeting.size())),
             stream + kGreeting);
    QCOMPARE(device.received(), "\x03" + kWakeUp);
}

void TestSimulator::upload_data() {
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QByteArrayList>("records");
    QTest::addColumn<QByteArray>("replies");
    QTest::addColumn<QByteArray>("saved");

    // The upload follows a wake-up, so it replaces the whole programming:
    // entry 301 of the loaded memory is gone afterwards.
    const QByteArrayList both{kUploadEntry0, kUploadEntry5};
    QTest::addRow("records acknowledged and stored")
        << QStringList() << both << QByteArray("\x06\x06")
        << kSavedHeader + kSavedEntry0 + kSavedEntry5;
    QTest::addRow("NAK for index 5") << QStringList{"--nak-index", "5"} << both
                                     << QByteArray("\x06\x15") << kSavedHeader + kSavedEntry0;
    QTest::addRow("no reply for index 5") << QStringList{"--mute-index", "5"} << both
                                          << QByteArray("\x06") << kSavedHeader + kSavedEntry0;
    // Refused records stop at the byte that breaks them: the rest would be read
    // as new input (its CR as a wake-up).
    const QByteArray noStx = QByteArray("\x01") + "005" + "X";
    QTest::addRow("record without STX refused")
        << QStringList() << QByteArrayList{kUploadEntry0, noStx} << QByteArray("\x06\x15")
        << kSavedHeader + kSavedEntry0;
    const QByteArray textTooLong =
        QByteArray("\x01") + "007" + "\x02" + "4" + "0000001" + QByteArray(26, 'A');
    QTest::addRow("text longer than 25 bytes refused")
        << QStringList() << QByteArrayList{textTooLong, kUploadEntry0} << QByteArray("\x15\x06")
        << kSavedHeader + kSavedEntry0;
}

void TestSimulator::upload() {
    QFETCH(QStringList, simArguments);
    QFETCH(QByteArrayList, records);
    QFETCH(QByteArray, replies);
    QFETCH(QByteArray, saved);
    const QString saveFile = files_.filePath(QString("saved-%1.txt").arg(QTest::currentDataTag()));
    SimulatedDevice device(simArguments << "--memory" << memoryFile_ << "--save" << saveFile);
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    SerialPort port;
    QVERIFY(!port.open(device.path().toStdString()));
    port.write(bytesOf(kWakeUp));
    QCOMPARE(readUpTo(port, 6), kGreeting);

    port.write(bytesOf(records.join() + kUploadSettings + kWakeUp));

    QCOMPARE(readUpTo(port, static_cast<std::size_t>(replies.size() + kGreeting.size())),
             replies + kGreeting);
    QTRY_COMPARE(readFile(saveFile), saved);
    QCOMPARE(device.received(), kWakeUp + records.join() + kUploadSettings + kWakeUp);
}

void TestSimulator::savedMemoryGoesBackOut() {
    const QString saveFile = files_.filePath("round-trip.txt");
    // A text with a backslash, a quote and a byte outside ASCII, to pass
    // through the memory file's escapes.
    const QByteArray text = "A\\B \"C\" \xE9";
    {
        SimulatedDevice device({"--save", saveFile});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        SerialPort port;
        QVERIFY(!port.open(device.path().toStdString()));
        port.write(bytesOf(QByteArray("\x01") + "309" + "\x02" + "8" + "7654321" + text + "\x04" +
                           "\r" + "255255255" + "\r"));
        QCOMPARE(readUpTo(port, 1), QByteArray("\x06"));
        port.write(bytesOf(QByteArray("\x05") + "0" + "\xff" + "0000001" + "0000002"));
        QTRY_VERIFY(QFile::exists(saveFile));
    }
    SimulatedDevice device({"--memory", saveFile});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    SerialPort port;
    QVERIFY(!port.open(device.path().toStdString()));
    port.write(bytesOf("\x03"));

    QCOMPARE(readUpTo(port, 1024), QByteArray("\x01") + "309" + "8" + "7654321" + text + "\r" +
                                       "255255255" + "\r" + "\x05" + "0" + "\xff" + "0000001" +
                                       "0000002" + "\x04");
}

void TestSimulator::pacedLineTakesItsTime() {
    // At 9600 baud a byte takes 1.04 ms: a 35-byte record needs 36 ms to
    // arrive before its ACK, and the 51-byte stream that follows (the upload
    // replaced the programming with entry 0) 53 ms to go out. Lower bounds
    // only, a little under the line time.
    SimulatedDevice device({"--pace", "--memory", memoryFile_});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    SerialPort port;
    QVERIFY(!port.open(device.path().toStdString()));
    const QByteArray stream = kDownloadEntry0 + kDownloadSettings + kEnd;
    QElapsedTimer clock;

    clock.start();
    port.write(bytesOf(kUploadEntry0));
    QCOMPARE(readUpTo(port, 1), QByteArray("\x06"));
    QVERIFY2(clock.elapsed() >= 33, qPrintable(QString::number(clock.elapsed())));

    clock.restart();
    port.write(bytesOf("\x03"));
    QCOMPARE(readUpTo(port, static_cast<std::size_t>(stream.size())), stream);
    QVERIFY2(clock.elapsed() >= 48, qPrintable(QString::number(clock.elapsed())));
}

void TestSimulator::badMemoryFileStopsTheSimulator() {
    const QString badFile = files_.filePath("bad.txt");
    QVERIFY(writeFile(badFile, "fault 3\nentry 310 4 0000001 000000001 \"x\"\n"));

    SimulatedDevice device({"--memory", badFile});

    QVERIFY(!device.isRunning());
    QVERIFY2(device.errorText().contains("line 2"), qPrintable(device.errorText()));
}

void TestSimulator::stopSignalEndsItAtOnce_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    QTest::addRow("SIGINT") << SIGINT << 130;
    QTest::addRow("SIGTERM") << SIGTERM << 143;
}

// Stopped in the middle of a paced download of several seconds, the simulator
// gives up the rest, removes its link and ends with 128 plus the signal.
void TestSimulator::stopSignalEndsItAtOnce() {
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    const QString memory = folder.filePath("memory.txt");
    const QString link = folder.filePath("com1");
    QVERIFY(writeFile(memory, kestrix::testing::memoryOfEntries(100)));
    QProcess simulator;
    simulator.start(SimulatedDevice::executable(), {"--pace", "--memory", memory, "--link", link});
    QVERIFY(simulator.waitForReadyRead(20000));
    SerialPort port;
    QVERIFY(!port.open(link.toStdString()));
    port.write(bytesOf("\x03"));
    QVERIFY(!readUpTo(port, 100).isEmpty());

    QElapsedTimer clock;
    clock.start();
    QVERIFY(::kill(static_cast<pid_t>(simulator.processId()), signal) == 0);
    QVERIFY(simulator.waitForFinished(10000));

    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(simulator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(simulator.exitCode(), exitCode);
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
}

// With --port the simulator serves on a terminal that is there already, here
// one end of a null-modem pair, and prints its path; the port under test
// opens the other end.
void TestSimulator::servesAnExistingPort() {
    NullModem modem;
    QVERIFY(modem.isOpen());
    const QString deviceEnd = QString::fromStdString(modem.end(0));
    SimulatedDevice device({"--port", deviceEnd, "--memory", memoryFile_});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    QCOMPARE(device.path(), deviceEnd);
    SerialPort port;
    QVERIFY(!port.open(modem.end(1)));

    port.write(bytesOf(kWakeUp + "\x03"));

    const QByteArray stream = kDownloadEntry0 + kDownloadEntry301 + kDownloadSettings + kEnd;
    QCOMPARE(readUpTo(port, static_cast<std::size_t>(kGreeting.size() + stream.size())),
             kGreeting + stream);
    QCOMPARE(device.received(), kWakeUp + "\x03");
    QVERIFY(device.stop());
}

void TestSimulator::refusesALineItCannotServe_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    const QString missing = files_.filePath("no-such-port");
    QTest::addRow("a port that is not there")
        << QStringList{"--port", missing} << 1
        << QString("kestrix-sim: open %1: No such file or directory\n").arg(missing);
    QTest::addRow("a port that is no terminal")
        << QStringList{"--port", memoryFile_} << 1
        << QString("kestrix-sim: %1 as a serial line: Inappropriate ioctl for device\n")
               .arg(memoryFile_);
    QTest::addRow("a port and a link")
        << QStringList{"--port", "/dev/ttyS0", "--link", files_.filePath("com1")} << 2
        << QString("kestrix-sim: --link is for the pseudo-terminal, which --port does without\n");
}

void TestSimulator::refusesALineItCannotServe() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QProcess simulator;
    simulator.start(SimulatedDevice::executable(), arguments);

    QVERIFY(simulator.waitForFinished(20000));
    QCOMPARE(simulator.exitCode(), exitCode);
    const QString errorOutput = QString::fromLocal8Bit(simulator.readAllStandardError());
    QVERIFY2(errorOutput.startsWith(error), qPrintable(errorOutput));
    QCOMPARE(simulator.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
