// A load followed by a send of what it brought leaves the device as it was,
// and a verify right after the load finds no difference: for seeded device
// memories of every kind that a send of this tool can leave in a device,
// through the window and through kestrix-cli, against the simulator's device
// logic on an in-process line.

#include "cli_in_process.h"
#include "device_memory.h"
#include "device_on_com1.h"
#include "file_contents.h"
#include "in_process_device.h"
#include "verdict_catcher.h"
#include "window_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using kestrix::TransmitterTable;
using kestrix::testing::InProcessDevice;

namespace {

// Enough seeds to meet every kind of entry many times over, few enough that
// the whole property runs in a few seconds under the sanitizers.
constexpr int kWindowSeeds = 10;
constexpr int kCliSeeds = 30;
// The campaign's seeds are its own; these start elsewhere.
constexpr std::uint64_t kSeed = 0x5EED'0018;

// The memory that the installer met: a slow entry, two disabled ones
// (with a text and with the twelve blanks of none), a medium pendant of a
// version 2.4 device and the XEP pendant.
const QByteArray kDisabledEntriesMemory = "fault 12\n"
                                          "level1 1234567\n"
                                          "level2 0000000\n"
                                          "entry 0 4 0000001 000001002 \"Lobby\"\n"
                                          "entry 1 0 0012345 001017112 \"Broken door\"\n"
                                          "entry 2 0 0000002 000000002 \"            \"\n"
                                          "entry 3 6 0000003 000000003 \"Pendant 3\"\n"
                                          "entry 301 5 1111111 001017112 \"XEP pendant\"\n";

void addSeedRows(int count) {
    QTest::addColumn<int>("run");
    for (int run = 0; run < count; ++run)
        QTest::addRow("seed %d", run) << run;
}

QByteArray toolWrittenMemoryFile(int run) {
    kestrix::testing::Draw draw(kSeed, run);
    return kestrix::testing::memoryFileOf(kestrix::testing::toolWrittenMemory(draw));
}

// A device started from a memory file written into folder.
std::unique_ptr<InProcessDevice> deviceWithMemory(const QTemporaryDir& folder,
                                                  const QByteArray& memory) {
    const QString path = folder.filePath("memory.txt");
    if (!writeFile(path, memory))
        return nullptr;
    return std::make_unique<InProcessDevice>(QStringList{"--memory", path});
}

} // namespace

class RoundTripTest : public QObject {
    Q_OBJECT

private slots:
    // A record with a text and no rate is a disabled entry: the window shows
    // it so, its table file says so, and it goes back out disabled.
    void aLoadReadsDisabledEntriesFromTheirRate() {
        QTemporaryDir folder;
        const auto device = deviceWithMemory(folder, kDisabledEntriesMemory);
        QVERIFY2(device && device->isRunning(), qPrintable(device->errorText()));
        TForm1 window;
        window.setLineFactory(device->lineFactory());
        QVERIFY(showActive(window));
        control<QLineEdit>(window, "IDtxt")->setText("1");

        QVERIFY(runTransfer(window, "Loadbut"));

        const TransmitterTable& table = window.document().table();
        QCOMPARE(statusText(window), QString("Data received from Device "));
        for (const int index : {0, 3, 301})
            QVERIFY2(!table.disabled(index), qPrintable(QString::number(index)));
        QVERIFY(table.disabled(1));
        QVERIFY(table.disabled(2));
        QCOMPARE(table.rate(2), kestrix::kRateNone); // index 1 is shown, and shows Slow
        QCOMPARE(table.text(2), std::string_view("            "));
        QVERIFY(control<QCheckBox>(window, "DisableCk")->isChecked());

        const QString file = folder.filePath("loaded.csv");
        QCOMPARE(runCli({"load", "-o", file}, *device).exitCode, 0);
        const QByteArray rows = readFile(file);
        QVERIFY2(rows.contains("\r\n1,70000,0012345,Broken door,none,1,0\r\n"), rows.constData());
        QVERIFY2(rows.contains("\r\n3,3,0000003,Pendant 3,medium,0,1\r\n"), rows.constData());
    }

    void theWindowsLoadAndSendChangeNothing_data() { addSeedRows(kWindowSeeds); }
    void theWindowsLoadAndSendChangeNothing() {
        QFETCH(int, run);
        QTemporaryDir folder;
        const auto device = deviceWithMemory(folder, toolWrittenMemoryFile(run));
        QVERIFY2(device && device->isRunning(), qPrintable(device->errorText()));
        const QByteArray before = device->memoryFile();
        TForm1 window;
        window.setLineFactory(device->lineFactory());
        QVERIFY(showActive(window));
        const VerdictCatcher verdict;

        QVERIFY(runTransfer(window, "Loadbut"));
        QCOMPARE(statusText(window), QString("Data received from Device "));
        QVERIFY(runTransfer(window, "Verifybut"));
        QCOMPARE(verdict.rows(), QList<QStringList>());
        QCOMPARE(statusText(window), QString("Device matches the window "));
        QVERIFY(runTransfer(window, "Sendbut"));
        QCOMPARE(statusText(window), QString("Done Sending to Device "));

        QCOMPARE(device->memoryFile(), before);
    }

    void kestrixClisLoadAndSendChangeNothing_data() { addSeedRows(kCliSeeds); }
    void kestrixClisLoadAndSendChangeNothing() {
        QFETCH(int, run);
        QTemporaryDir folder;
        const auto device = deviceWithMemory(folder, toolWrittenMemoryFile(run));
        QVERIFY2(device && device->isRunning(), qPrintable(device->errorText()));
        const QByteArray before = device->memoryFile();
        const QString file = folder.filePath("device.csv");

        const CliOutcome load = runCli({"load", "-o", file}, *device);
        QVERIFY2(load.exitCode == 0, load.err.constData());
        const CliOutcome verify = runCli({"verify", "-i", file}, *device);
        QVERIFY2(verify.exitCode == 0, verify.err.constData());
        const CliOutcome send = runCli({"send", "-i", file}, *device);
        QVERIFY2(send.exitCode == 0, send.err.constData());

        QCOMPARE(device->memoryFile(), before);
    }

private:
    PortsFolder ports_; // the window's backups and traces stay in a private folder
};

QTEST_MAIN(RoundTripTest)
#include "tst_round_trip.moc"
