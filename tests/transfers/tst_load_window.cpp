// Load Data through the window: a full memory end to end against kestrix-sim
// on a pseudo-terminal; the failures, which wait out the line's time-outs,
// against the simulator's device logic on an in-process line.

#include "device_on_com1.h"
#include "file_contents.h"
#include "memory_file_in_folder.h"
#include "window_controls.h"
#include "window_on_device.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <string>

using kestrix::TransmitterTable;
using kestrix::testing::writeMemoryFile;

namespace {

std::string view(std::string_view bytes) {
    return std::string(bytes);
}

// A text that differs for every index and fills all 25 characters.
std::string fullText(int index) {
    std::string text = "Entry " + std::to_string(index) + " ward call ABCDEFGHIJ";
    text.resize(25, '-');
    return text;
}

// The memory file line of one entry: index, rate digit, capcode, ID as its
// three wire groups, text.
QByteArray memoryEntry(int index, int rateDigit, const char* capcode, const char* idGroups,
                       const std::string& text) {
    return QByteArray("entry ") + QByteArray::number(index) + " " + QByteArray::number(rateDigit) +
           " " + capcode + " " + idGroups + " \"" + QByteArray::fromStdString(text) + "\"\n";
}

} // namespace

class LoadWindowTest : public QObject {
    Q_OBJECT

private slots:
    void loadsAFullMemory() {
        QByteArray memory = "fault 30\nlevel1 0012345\nlevel2 0000000\n";
        for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
            memory +=
                memoryEntry(index, index == 10 ? 6 : 2, "1234567", "001017112", fullText(index));
        QTemporaryDir folder;
        auto device = deviceOnCom1(ports_, {"--memory", writeMemoryFile(folder, memory)});
        QVERIFY2(device->isRunning(), qPrintable(device->errorText()));
        TForm1 window;
        QVERIFY(showActive(window));

        const StatusTexts shown(window);

        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(shown.texts(), QStringList({"Trying to connect to device ", "Connected to Device ",
                                             "Data received from Device "}));
        const TransmitterTable& table = window.document().table();
        for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
            QCOMPARE(view(table.text(index)), fullText(index));
            QCOMPARE(view(table.capcode(index)), std::string("1234567"));
            QCOMPARE(view(table.transmitterId(index)), std::string("70000"));
            QCOMPARE(table.pendant(index), index == 10);
            QVERIFY(!table.disabled(index));
        }
        QCOMPARE(table.rate(10), kestrix::kRateMedium);
        QVERIFY(control<QCheckBox>(window, "VersCk")->isChecked());
        QCOMPARE(control<QLineEdit>(window, "FltTxt")->text(), QString("30"));
        QCOMPARE(control<QLineEdit>(window, "Lev1Txt")->text(), QString("0012345"));
        QCOMPARE(control<QLineEdit>(window, "Lev2Txt")->text(), QString(""));
        // The end of the load shows the entry of the index box, index 0.
        QCOMPARE(control<QLineEdit>(window, "Msgtxt")->text(), QString::fromStdString(fullText(0)));
        QCOMPARE(descriptorsOpenOn(device->path()), 0);
    }

    void failuresKeepWhatArrivedAndClose_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("entriesKept");
        QTest::addRow("abort byte after three records") << QStringList{"--abort-after", "3"} << 3;
        QTest::addRow("silence after the download command")
            << QStringList{"--silent-after-download"} << 0;
        QTest::addRow("first record cut before its ID") << QStringList{"--cut-record", "id"} << 0;
    }
    void failuresKeepWhatArrivedAndClose() {
        QFETCH(QStringList, faults);
        QFETCH(int, entriesKept);
        QByteArray memory;
        for (int index = 0; index < 6; ++index)
            memory +=
                memoryEntry(index, 1, "7654321", "000000009", "Loaded " + std::to_string(index));
        QTemporaryDir folder;
        WindowOnDevice rig(faults << "--memory" << writeMemoryFile(folder, memory));
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        window.document().table().setText(5, "Typed before the load");

        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(statusText(window), QString("Error receiving data "));
        for (int index = 0; index < 5; ++index)
            QCOMPARE(view(window.document().table().text(index)),
                     index < entriesKept ? "Loaded " + std::to_string(index) : std::string());
        QCOMPARE(view(window.document().table().text(5)), std::string("Typed before the load"));
        QVERIFY2(statusBar(window)->toolTip().endsWith(
                     "; the entries that arrived are in the window, every other one as it was "
                     "before the load"),
                 qPrintable(statusBar(window)->toolTip()));
        // A failed load shows no entry: index 0 still shows what it held before.
        QCOMPARE(control<QLineEdit>(window, "Msgtxt")->text(), QString());
        QCOMPARE(rig.device.openLines(), 0);
    }

    // The end of a load shows the current entry without the steps that
    // selecting an index adds: no rate taken over from the index below (code
    // 0 shows as Slow) and the information label as it was. Entry 302 holds
    // rate code 0 under a Fast entry 301 and its label was changed by hand.
    // Its text with rate digit 0 makes it a disabled entry, which the disabled
    // box shows, although the box was clear and the table enabled before.
    void theEndOfALoadShowsTheEntryAlone() {
        QTemporaryDir folder;
        const QByteArray memory = memoryEntry(301, 1, "1111111", "000000001", "XEP pendant") +
                                  memoryEntry(302, 0, "2222222", "000000002", "Closure 1");
        WindowOnDevice rig({"--memory", writeMemoryFile(folder, memory)});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        control<QLineEdit>(window, "IDtxt")->setText("302");
        auto* info = control<QLabel>(window, "InfoLab");
        info->setText("As it was");
        info->hide();

        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(statusText(window), QString("Data received from Device "));
        QCOMPARE(control<QLineEdit>(window, "Msgtxt")->text(), QString("Closure 1"));
        QVERIFY(control<QRadioButton>(window, "SlowRate")->isChecked());
        QVERIFY(!control<QRadioButton>(window, "FastRate")->isChecked());
        QVERIFY(window.document().table().disabled(302));
        QVERIFY(control<QCheckBox>(window, "DisableCk")->isChecked());
        QCOMPARE(info->text(), QString("As it was"));
        QVERIFY(info->isHidden());
    }

    void anEmptyIndexBoxShowsNothing() {
        QTemporaryDir folder;
        const QByteArray memory = memoryEntry(0, 4, "1111111", "000000001", "From the device");
        WindowOnDevice rig({"--memory", writeMemoryFile(folder, memory)});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        control<QLineEdit>(window, "IDtxt")->clear();

        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(statusText(window), QString("Data received from Device "));
        QCOMPARE(view(window.document().table().text(0)), std::string("From the device"));
        QCOMPARE(control<QLineEdit>(window, "Msgtxt")->text(), QString());
    }

private:
    PortsFolder ports_;
};

QTEST_MAIN(LoadWindowTest)
#include "tst_load_window.moc"
