// The backup that every complete Load Data leaves in the data folder, through
// the window and the simulator's device logic on an in-process line.

#include "device_on_com1.h"
#include "memory_file_in_folder.h"
#include "modal_box_catcher.h"
#include "table_file.h"
#include "window_on_device.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Two entries with awkward texts (blanks, a comma, quotes, é and € as \xHH), settings.
const QByteArray kMemory = "fault 12\n"
                           "level1 1234567\n"
                           "level2 0000000\n"
                           "entry 0 1 0012345 001017112 \"  Door, 'front'  \"\n"
                           "entry 7 6 7654321 000000042 \"Caf\\xE9 \\x80 5\"\n";

} // namespace

using kestrix::testing::writeMemoryFile;

class BackupWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        memory_ = writeMemoryFile(memoryFolder_, kMemory);
        QVERIFY(!memory_.isEmpty());
    }

    void init() { qputenv("XDG_DATA_HOME", dataHome().toUtf8()); }

    // The backup holds the table and settings as the device sent them: the
    // blanks round the text of index 0 stay, although the window, showing
    // that entry at the end of the load, trims them.
    void aCompleteLoadLeavesABackup() {
        WindowOnDevice rig({"--memory", memory_});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        ModalBoxCatcher boxes;

        QVERIFY(runTransfer(window, "Loadbut"));
        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(statusText(window), QString("Data received from Device "));
        QVERIFY(boxes.boxes().isEmpty());
        const QDir backups(dataHome() + "/kestrix/backups");
        const QStringList files = backups.entryList(QDir::Files, QDir::Name);
        // Two loads within one second still give two files.
        QCOMPARE(files.size(), 2);
        const QRegularExpression name(R"(^kestrix-backup-\d{8}-\d{6}(-\d+)?\.csv$)");
        for (const QString& file : files)
            QVERIFY2(name.match(file).hasMatch(), qPrintable(file));

        QFile backup(backups.filePath(files.back()));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        const kestrix::DeviceImage image = kestrix::readTableFile(backup.readAll().toStdString());
        QCOMPARE(image.table.text(0), std::string_view("  Door, 'front'  "));
        QCOMPARE(window.document().table().text(0), std::string_view("Door, 'front'"));
        QCOMPARE(image.table.text(7), std::string_view("Caf\xE9 \x80 5"));
        QCOMPARE(image.settings,
                 (kestrix::GlobalSettings{"12", "1234567", "", /*version24=*/true}));
        QVERIFY(!window.document().hasUnsavedChanges());
    }

    // A backups path that is a file: the load completes and a box says where.
    void aBackupThatCannotBeWrittenNeverFailsTheLoad() {
        QDir().mkpath(dataHome() + "/kestrix");
        QFile blocker(dataHome() + "/kestrix/backups");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        WindowOnDevice rig({"--memory", memory_});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        ModalBoxCatcher boxes;

        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(statusText(window), QString("Data received from Device "));
        QCOMPARE(window.document().table().capcode(7), std::string_view("7654321"));
        QCOMPARE(boxes.boxes().size(), 1);
        const QString text = boxes.boxes().front().text;
        QVERIFY2(text.contains(dataHome() + "/kestrix/backups"), qPrintable(text));
        QVERIFY2(text.contains("Could not write the backup"), qPrintable(text));
    }

    void cleanup() { QDir(dataHome() + "/kestrix").removeRecursively(); }

private:
    // The user's data folder, with a name beyond ASCII and beyond the Windows
    // code page, as a user's folder may have.
    QString dataHome() const { return data_.filePath(QString::fromUtf8("D\u00e4ten \u75c5")); }

    PortsFolder ports_;
    QTemporaryDir data_;
    QTemporaryDir memoryFolder_;
    QString memory_;
};

QTEST_MAIN(BackupWindowTest)
#include "tst_backup_window.moc"
