// Two units loaded in turn through the window, against the simulator's device
// logic on in-process lines: the window then holds the second unit's
// programming alone, sends nothing of the first, backs up what the second
// sent as kestrix-cli load writes it, and undoing the load brings the first
// back.

#include "cli_in_process.h"
#include "device_on_com1.h"
#include "file_contents.h"
#include "in_process_device.h"
#include "memory_file_in_folder.h"
#include "verdict_catcher.h"
#include "window_controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

using kestrix::EntryValues;
using kestrix::TransmitterTable;
using kestrix::testing::InProcessDevice;
using kestrix::testing::writeMemoryFile;

namespace {

// Unit A holds entries at both ends of the table, the XEP pendant and the
// last contact closure, a pendant and a disabled one among them.
const QByteArray kUnitA = "fault 12\n"
                          "level1 1234567\n"
                          "level2 7654321\n"
                          "entry 0 4 0000001 000001002 \"Lobby\"\n"
                          "entry 5 6 0000005 000000005 \"Bed 5\"\n"
                          "entry 7 0 0000007 000000007 \"Broken door\"\n"
                          "entry 301 5 1111111 001017112 \"XEP pendant\"\n"
                          "entry 309 1 3090000 000001053 \"Closure 8\"\n";

// Unit B holds index 1 alone, with blanks round its text that showing it trims.
const QByteArray kUnitB = "fault 0\n"
                          "level1 0000000\n"
                          "level2 0000000\n"
                          "entry 1 2 0000111 000000111 \"  Kitchen  \"\n";

std::unique_ptr<InProcessDevice> unitWithMemory(const QTemporaryDir& folder, const char* name,
                                                const QByteArray& memory) {
    return std::make_unique<InProcessDevice>(
        QStringList{"--memory", writeMemoryFile(folder, memory, name)});
}

bool loadFrom(TForm1& window, InProcessDevice& unit) {
    window.setLineFactory(unit.lineFactory());
    return runTransfer(window, "Loadbut") && statusText(window) == "Data received from Device ";
}

QString backupFolder() {
    return qEnvironmentVariable("XDG_DATA_HOME") + "/kestrix/backups";
}

// The one backup in the window's backup folder.
QByteArray onlyBackup() {
    const QDir backups(backupFolder());
    const QStringList files = backups.entryList(QDir::Files);
    return files.size() == 1 ? readFile(backups.filePath(files.front())) : QByteArray();
}

} // namespace

class TwoUnitsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        unitA_ = unitWithMemory(folder_, "a.txt", kUnitA);
        unitB_ = unitWithMemory(folder_, "b.txt", kUnitB);
        QVERIFY(unitA_ && unitA_->isRunning() && unitB_ && unitB_->isRunning());
        window_ = std::make_unique<TForm1>();
        QVERIFY(showActive(*window_));
        QVERIFY(loadFrom(*window_, *unitA_));
        QVERIFY(QDir(backupFolder()).removeRecursively());
        // An entry typed and never sent is no more the second unit's than the
        // first unit's entries are.
        window_->document().setEntryField(200, kestrix::kTextField, "Typed, never sent");
        QVERIFY(loadFrom(*window_, *unitB_));
    }

    // Every index but the one unit B sent is empty (the entry on show, index
    // 0, holds the slow rate it shows); a verify right after the load finds
    // no difference, and a send leaves unit B as it was.
    void theSecondUnitsEntriesAloneGoOut() {
        const TransmitterTable& table = window_->document().table();
        for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
            EntryValues empty;
            empty.rate = index == 0 ? kestrix::kRateSlow : kestrix::kRateNone;
            if (index != 1)
                QVERIFY2(EntryValues::of(table, index) == empty,
                         qPrintable(QString::number(index)));
        }
        QCOMPARE(table.capcode(1), std::string_view("0000111"));
        const QByteArray unitBBefore = unitB_->memoryFile();
        const VerdictCatcher verdict;

        QVERIFY(runTransfer(*window_, "Verifybut"));
        QCOMPARE(verdict.rows(), QList<QStringList>());
        QCOMPARE(statusText(*window_), QString("Device matches the window "));
        QVERIFY(runTransfer(*window_, "Sendbut"));
        QCOMPARE(statusText(*window_), QString("Done Sending to Device "));

        QCOMPARE(unitB_->memoryFile(), unitBBefore);
    }

    // Byte for byte, whatever the window shows of the entry on show.
    void theBackupIsWhatKestrixCliLoadWrites() {
        control<QLineEdit>(*window_, "IDtxt")->setText("1");
        QCOMPARE(control<QLineEdit>(*window_, "Msgtxt")->text(), QString("Kitchen"));
        const QByteArray backup = onlyBackup();
        const QString file = folder_.filePath("unit-b.csv");

        const CliOutcome load = runCli({"load", "-o", file}, *unitB_);

        QVERIFY2(load.exitCode == 0, load.err.constData());
        QCOMPARE(backup, readFile(file));
    }

    // Undoing the load brings back unit A's entries and the entry typed
    // since; redoing it, unit B's alone again.
    void undoingTheLoadBringsBackTheTableBefore() {
        const TransmitterTable loadedB = window_->document().table();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);

        const TransmitterTable& table = window_->document().table();
        QCOMPARE(table.text(200), std::string_view("Typed, never sent"));
        QCOMPARE(table.text(5), std::string_view("Bed 5"));
        QVERIFY(table.pendant(5));
        QVERIFY(table.disabled(7));
        QCOMPARE(table.text(309), std::string_view("Closure 8"));
        QCOMPARE(table.text(1), std::string_view());
        QCOMPARE(control<QLineEdit>(*window_, "Lev1Txt")->text(), QString("1234567"));
        QVERIFY(window_->document().hasUnsavedChanges());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(window_->document().table() == loadedB);
    }

    void cleanup() {
        window_.reset();
        unitA_.reset();
        unitB_.reset();
    }

private:
    PortsFolder ports_; // the window's backups and traces stay in a private folder
    QTemporaryDir folder_;
    std::unique_ptr<InProcessDevice> unitA_;
    std::unique_ptr<InProcessDevice> unitB_;
    std::unique_ptr<TForm1> window_;
};

QTEST_MAIN(TwoUnitsWindowTest)
#include "tst_two_units_window.moc"
