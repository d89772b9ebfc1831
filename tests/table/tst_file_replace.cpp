// Files written whole or not at all: a reader sees the old file or the new
// one, a failure leaves the old one as it was and no temporary file behind,
// and what a killed write left is swept by the next.

#include "file_contents.h"
#include "file_replace.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrix;

namespace {

const QByteArray kOld = "the old file, which must survive\n";
const std::string kNew(4096, 'n');

std::filesystem::path pathOf(const QString& path) {
    return path.toStdString();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A temporary file that a live write holds: open and locked, as the writer's is.
class HeldTemporary {
public:
    explicit HeldTemporary(const QString& path)
        : descriptor_(::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT, 0600)) {
        held_ = descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX) == 0;
    }
    ~HeldTemporary() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    bool isHeld() const { return held_; }

private:
    int descriptor_;
    bool held_ = false;
};

} // namespace

class FileReplaceTest : public QObject {
    Q_OBJECT

private slots:
    void replacesTheWholeFileAndKeepsItsPermissions() {
        QTemporaryDir folder;
        const QString target = folder.filePath("table.csv");
        QVERIFY(writeFile(target, kOld));
        QVERIFY(::chmod(target.toLocal8Bit().constData(), 0640) == 0);

        QCOMPARE(replaceFile(pathOf(target), kNew), std::nullopt);

        QCOMPARE(readFile(target), QByteArray::fromStdString(kNew));
        struct stat status {};
        QVERIFY(::stat(target.toLocal8Bit().constData(), &status) == 0);
        QCOMPARE(status.st_mode & 07777, 0640u);
        QCOMPARE(filesIn(folder.path()), QStringList{"table.csv"});
    }

    // Through a link, the file linked to is replaced and the link stays.
    void aLinkKeepsPointingAtTheNewFile() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("real"));
        const QString real = folder.filePath("real/table.csv");
        const QString link = folder.filePath("table.csv");
        QVERIFY(writeFile(real, kOld));
        QVERIFY(QFile::link(real, link));

        QCOMPARE(replaceFile(pathOf(link), kNew), std::nullopt);

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray::fromStdString(kNew));
        QCOMPARE(filesIn(folder.filePath("real")), QStringList{"table.csv"});
    }

    // Whatever stops a write, the reason names the path and the old file
    // stays byte for byte; nothing else is left in the folder.
    void aFailedWriteKeepsTheOldFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addRow("the disk fills up") << "table.csv"
                                           << "File too large";
        QTest::addRow("no such folder") << "missing/table.csv"
                                        << "No such file or directory";
        QTest::addRow("a folder stands at the target") << "folder"
                                                       << "not a regular file";
        QTest::addRow("a pipe stands at the target") << "pipe"
                                                     << "not a regular file";
    }
    void aFailedWriteKeepsTheOldFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("table.csv"), kOld));
        QVERIFY(QDir(folder.path()).mkdir("folder"));
        QVERIFY(::mkfifo(folder.filePath("pipe").toLocal8Bit().constData(), 0600) == 0);
        const QStringList before = filesIn(folder.path());
        const QString target = folder.filePath(name);

        std::optional<FileProblem> problem;
        {
            const testing::FileSizeLimit fullDisk(static_cast<rlim_t>(kOld.size()));
            problem = replaceFile(pathOf(target), kNew);
        }

        QVERIFY(problem.has_value());
        QCOMPARE(QString::fromStdString(problem->path.string()), target);
        QVERIFY2(QString::fromStdString(problem->reason).contains(reason), problem->reason.c_str());
        QCOMPARE(readFile(folder.filePath("table.csv")), kOld);
        QCOMPARE(filesIn(folder.path()), before);
        QVERIFY(QDir(folder.filePath("folder")).isEmpty());
    }

    // Killed in the middle of its write: the old file is whole, and the
    // temporary file the write left is swept by the next one.
    void aKilledWriteLeavesTheOldFileAndIsSweptLater() {
        QTemporaryDir folder;
        const QString target = folder.filePath("table.csv");
        QVERIFY(writeFile(target, kOld));

        QVERIFY(testing::killedWhileWriting([&] { replaceFile(pathOf(target), kNew); },
                                            static_cast<rlim_t>(kNew.size() / 2)));

        QCOMPARE(readFile(target), kOld);
        const QStringList left = filesIn(folder.path());
        QCOMPARE(left.size(), 2);
        QVERIFY2(QRegularExpression("^table\\.csv\\.[A-Za-z0-9]{6}$").match(left.back()).hasMatch(),
                 qPrintable(left.back()));
        QCOMPARE(replaceFile(pathOf(target), "next"), std::nullopt);
        QCOMPARE(filesIn(folder.path()), QStringList{"table.csv"});
        QCOMPARE(readFile(target), QByteArray("next"));
    }

    // Which leftovers a write sweeps: only abandoned temporary files of its
    // own target (replaceFile) or of its series (createNewFile).
    void sweepsOnlyAbandonedTemporariesOfItsOwn_data() {
        QTest::addColumn<bool>("series");
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("swept");
        QTest::addRow("abandoned, same target") << false << "table.csv.Ab12Cd" << false << true;
        QTest::addRow("held by a live write") << false << "table.csv.Ab12Cd" << true << false;
        QTest::addRow("another file's") << false << "other.csv.Ab12Cd" << false << false;
        QTest::addRow("a longer name") << false << "table.csv.old.Ab12Cd" << false << false;
        QTest::addRow("not six letters or digits") << false << "table.csv.Ab-2Cd" << false << false;
        QTest::addRow("five of them") << false << "table.csv.Ab12C" << false << false;
        QTest::addRow("a backup file itself") << true << "kestrix-backup-1.csv" << false << false;
        QTest::addRow("abandoned, same series")
            << true << "kestrix-backup-1.csv.Ab12Cd" << false << true;
        QTest::addRow("held, same series")
            << true << "kestrix-backup-1.csv.Ab12Cd" << true << false;
        QTest::addRow("another series") << true << "notes.txt.Ab12Cd" << false << false;
    }
    void sweepsOnlyAbandonedTemporariesOfItsOwn() {
        QFETCH(bool, series);
        QFETCH(QString, leftover);
        QFETCH(bool, held);
        QFETCH(bool, swept);
        QTemporaryDir folder;
        const QString leftoverPath = folder.filePath(leftover);
        QVERIFY(writeFile(leftoverPath, "left over"));
        const HeldTemporary holder(held ? leftoverPath : folder.filePath("unused.Ab12Cd"));
        QVERIFY(holder.isHeld());

        if (series) {
            const NewFileResult result = createNewFile(
                pathOf(folder.filePath("kestrix-backup-2.csv")), kNew, {"kestrix-backup-", ".csv"});
            QCOMPARE(result.outcome, NewFileOutcome::Written);
        } else {
            QCOMPARE(replaceFile(pathOf(folder.filePath("table.csv")), kNew), std::nullopt);
        }

        QCOMPARE(QFile::exists(leftoverPath), !swept);
    }

    // A new file never replaces one that exists, and leaves nothing behind.
    void aNewFileNeverReplacesOne() {
        QTemporaryDir folder;
        const QString target = folder.filePath("kestrix-backup-1.csv");
        QVERIFY(writeFile(target, kOld));

        const NewFileResult result =
            createNewFile(pathOf(target), kNew, {"kestrix-backup-", ".csv"});

        QCOMPARE(result.outcome, NewFileOutcome::AlreadyExists);
        QCOMPARE(readFile(target), kOld);
        QCOMPARE(filesIn(folder.path()), QStringList{"kestrix-backup-1.csv"});
    }
};

QTEST_APPLESS_MAIN(FileReplaceTest)
#include "tst_file_replace.moc"
