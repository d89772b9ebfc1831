// Backups and traces are written whole or not at all: a program killed in
// the middle of writing one leaves no file cut short, a write that fails
// leaves nothing, and the next write sweeps away what a killed one left.

#include "backup_folder.h"
#include "file_size_limit.h"
#include "trace_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>

using namespace kestrix;

namespace {

enum class Kind { Backup, Trace };

// Far beyond the file size limit that the tests set.
constexpr int kContentBytes = 64 * 1024;
constexpr rlim_t kLimit = 16 * 1024;

// What each kind names its complete files.
QString nameFilter(Kind kind) {
    return kind == Kind::Backup ? "kestrix-backup-*.csv" : "*.trace";
}

// Writes one backup or trace of about kContentBytes into folder; the reason
// when it could not.
std::optional<std::string> writeOne(Kind kind, const QString& folder) {
    if (kind == Kind::Backup) {
        try {
            writeBackupFile(folder, std::string(kContentBytes, 'b'), QDateTime::currentDateTime());
            return std::nullopt;
        } catch (const BackupFailure& failure) {
            return failure.reason.toStdString();
        }
    }
    WireRecorder recorder;
    // A dump line shows 16 bytes in about 80 characters.
    recorder.sent(std::vector<std::uint8_t>(kContentBytes / 5, 0x30));
    return saveTransferTrace(folder.toStdString(), recorder, "load", "/dev/pts/7");
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class BackupTraceFilesTest : public QObject {
    Q_OBJECT

private slots:
    void aKillInTheMiddleLeavesNoHalfFile_data() { kinds_data(); }
    void aKillInTheMiddleLeavesNoHalfFile() {
        QFETCH(Kind, kind);
        QTemporaryDir folder;

        QVERIFY(testing::killedWhileWriting([&] { writeOne(kind, folder.path()); }, kLimit));

        QCOMPARE(QDir(folder.path()).entryList({nameFilter(kind)}, QDir::Files), QStringList());
        QCOMPARE(writeOne(kind, folder.path()), std::nullopt);
        const QStringList files = filesIn(folder.path());
        QCOMPARE(files.size(), 1); // the killed write's leftover is gone
        QVERIFY(QDir::match(nameFilter(kind), files.front()));
        QVERIFY(QFileInfo(folder.filePath(files.front())).size() >= kContentBytes);
    }

    void aFailedWriteLeavesNothing_data() { kinds_data(); }
    void aFailedWriteLeavesNothing() {
        QFETCH(Kind, kind);
        QTemporaryDir folder;
        std::optional<std::string> failure;
        {
            const testing::FileSizeLimit fullDisk(kLimit);
            failure = writeOne(kind, folder.path());
        }
        QVERIFY(failure.has_value());
        QVERIFY2(failure->find("File too large") != std::string::npos, failure->c_str());
        QCOMPARE(filesIn(folder.path()), QStringList());
    }

private:
    static void kinds_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addRow("backup") << Kind::Backup;
        QTest::addRow("trace") << Kind::Trace;
    }
};

QTEST_APPLESS_MAIN(BackupTraceFilesTest)
#include "tst_backup_trace_files.moc"
