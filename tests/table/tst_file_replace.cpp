// Files written whole or not at all: a reader sees the old file or the new
// one, a failure leaves the old one as it was and no temporary file behind,
// and what a killed write left is swept by the next.

#include "file_contents.h"
#include "file_replace.h"
#include "file_size_limit.h"
#include "forked_runs.h"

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

#include <cstdio>

using namespace kestrix;
using kestrix::testing::allForkedSucceed;

namespace {

const QByteArray kOld = "the old file, which must survive\n";
const std::string kNew(4096, 'n');

std::filesystem::path pathOf(const QString& path) {
    return path.toStdString();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The kinds of lock a live writer may hold its temporary file with.
enum class LockKind { Flock, Lockf, OpenFileDescription };

bool lockWhole(int descriptor, LockKind kind) {
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    switch (kind) {
    case LockKind::Flock:
        return ::flock(descriptor, LOCK_EX) == 0;
    case LockKind::Lockf:
        return ::lockf(descriptor, F_LOCK, 0) == 0;
    case LockKind::OpenFileDescription:
        return ::fcntl(descriptor, F_OFD_SETLK, &region) == 0;
    }
    return false;
}

// A temporary file that a live write holds: open and locked.
class HeldTemporary {
public:
    HeldTemporary(const QString& path, LockKind kind)
        : descriptor_(::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT, 0600)) {
        held_ = descriptor_ >= 0 && lockWhole(descriptor_, kind);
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

// What a forked process runs: writes target whole times over; its exit
// status. Every write sweeps the folder of the others' leftovers, while the
// others' writes are under way. A process stuck for a minute ends by SIGALRM.
int replaceInTurn(const std::filesystem::path& target, int times) {
    constexpr unsigned kLongestRunSeconds = 60;
    ::alarm(kLongestRunSeconds);
    for (int time = 0; time < times; ++time)
        if (const auto problem = replaceFile(target, kNew)) {
            std::fprintf(stderr, "%s\n", problem->text().c_str());
            return 1;
        }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(LockKind)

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

    // Through a link, or a chain of them each read from its own folder, the
    // file at the end is replaced, or made where it does not exist yet; the
    // links stay links, and no temporary file is left anywhere.
    void writesThroughLinks_data() {
        QTest::addColumn<QStringList>("links"); // "name -> what it points to"
        QTest::addColumn<bool>("fileExists");
        QTest::addRow("a link to a file") << QStringList{"table.csv -> real/table.csv"} << true;
        QTest::addRow("a dangling link") << QStringList{"table.csv -> real/table.csv"} << false;
        QTest::addRow("a chain of links")
            << QStringList{"table.csv -> chain/next.csv", "chain/next.csv -> ../real/table.csv"}
            << true;
        QTest::addRow("a dangling chain")
            << QStringList{"table.csv -> chain/next.csv", "chain/next.csv -> ../real/table.csv"}
            << false;
        QTest::addRow("an absolute link to a file that is not there yet")
            << QStringList{"table.csv -> $FOLDER/real/table.csv"} << false;
    }
    void writesThroughLinks() {
        QFETCH(QStringList, links);
        QFETCH(bool, fileExists);
        QTemporaryDir folder;
        const QDir root(folder.path());
        QVERIFY(root.mkdir("real") && root.mkdir("chain"));
        const QString real = folder.filePath("real/table.csv");
        if (fileExists)
            QVERIFY(writeFile(real, kOld));
        for (const QString& link : links) {
            const QStringList ends = link.split(" -> ");
            QString pointsTo = ends[1];
            pointsTo.replace("$FOLDER", folder.path());
            QVERIFY(::symlink(pointsTo.toLocal8Bit().constData(),
                              folder.filePath(ends[0]).toLocal8Bit().constData()) == 0);
        }

        QCOMPARE(replaceFile(pathOf(folder.filePath("table.csv")), kNew), std::nullopt);

        QCOMPARE(readFile(real), QByteArray::fromStdString(kNew));
        for (const QString& link : links)
            QVERIFY2(QFileInfo(folder.filePath(link.split(" -> ")[0])).isSymLink(),
                     qPrintable(link));
        QCOMPARE(filesIn(folder.filePath("real")), QStringList{"table.csv"});
        QCOMPARE(filesIn(folder.path()), QStringList{"table.csv"});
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
        QTest::addRow("a link that leads to itself") << "loop"
                                                     << "too many levels of symbolic links";
    }
    void aFailedWriteKeepsTheOldFile() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("table.csv"), kOld));
        QVERIFY(QDir(folder.path()).mkdir("folder"));
        QVERIFY(::mkfifo(folder.filePath("pipe").toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(::symlink("loop", folder.filePath("loop").toLocal8Bit().constData()) == 0);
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
        QVERIFY(QFileInfo(folder.filePath("loop")).isSymLink());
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
        QVERIFY2(QRegularExpression("^\\.table\\.csv\\.kestrix-[A-Za-z0-9]{6}\\.tmp$")
                     .match(left.front())
                     .hasMatch(),
                 qPrintable(left.front()));
        QCOMPARE(replaceFile(pathOf(target), "next"), std::nullopt);
        QCOMPARE(filesIn(folder.path()), QStringList{"table.csv"});
        QCOMPARE(readFile(target), QByteArray("next"));
    }

    // A write sweeps its own target's (replaceFile) or its series'
    // (createNewFile) abandoned temporary files, and nothing else: not one a
    // live write holds, and none of the user's files that merely look alike.
    void sweepsOnlyAbandonedTemporariesOfItsOwn_data() {
        QTest::addColumn<bool>("series");
        QTest::addColumn<QString>("abandoned");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QStringList>("lookAlikes");
        QTest::addColumn<LockKind>("heldBy");
        QTest::addRow("one target") << false << ".table.csv.kestrix-Ab12Cd.tmp"
                                    << ".table.csv.kestrix-Xy34Zw.tmp"
                                    << QStringList{"table.csv.backup",
                                                   "table.csv.orig01",
                                                   "table.csv.ABC123",
                                                   ".table.csv.ABC123",
                                                   ".table.csv.kestrix-ABC123",
                                                   "table.csv.kestrix-ABC123.tmp",
                                                   ".table.csv.kestrix-ABC12.tmp",
                                                   ".table.csv.kestrix-AB-123.tmp",
                                                   ".table.csv.kestrix-ABC123.tmp.orig",
                                                   ".other.csv.kestrix-ABC123.tmp",
                                                   ".table.csv.old.kestrix-ABC123.tmp"}
                                    << LockKind::Flock;
        QTest::addRow("one target, held with lockf")
            << false << ".table.csv.kestrix-Ab12Cd.tmp"
            << ".table.csv.kestrix-Xy34Zw.tmp" << QStringList() << LockKind::Lockf;
        QTest::addRow("one target, held with an open file description lock")
            << false << ".table.csv.kestrix-Ab12Cd.tmp"
            << ".table.csv.kestrix-Xy34Zw.tmp" << QStringList() << LockKind::OpenFileDescription;
        QTest::addRow("a series") << true << ".kestrix-backup-1.csv.kestrix-Ab12Cd.tmp"
                                  << ".kestrix-backup-3.csv.kestrix-Xy34Zw.tmp"
                                  << QStringList{"kestrix-backup-1.csv",
                                                 "kestrix-backup-1.csv.ABC123",
                                                 "kestrix-backup-1.csv.kestrix-ABC123",
                                                 ".kestrix-backup-1.txt.kestrix-ABC123.tmp",
                                                 ".notes.txt.kestrix-ABC123.tmp"}
                                  << LockKind::Flock;
    }
    void sweepsOnlyAbandonedTemporariesOfItsOwn() {
        QFETCH(bool, series);
        QFETCH(QString, abandoned);
        QFETCH(QString, held);
        QFETCH(QStringList, lookAlikes);
        QFETCH(LockKind, heldBy);
        QTemporaryDir folder;
        for (const QString& name : lookAlikes + QStringList{abandoned})
            QVERIFY(writeFile(folder.filePath(name), "left over"));
        const HeldTemporary holder(folder.filePath(held), heldBy);
        QVERIFY(holder.isHeld());

        QString target;
        if (series) {
            target = "kestrix-backup-2.csv";
            const NewFileResult result =
                createNewFile(pathOf(folder.filePath(target)), kNew, {"kestrix-backup-", ".csv"});
            QCOMPARE(result.outcome, NewFileOutcome::Written);
        } else {
            target = "table.csv";
            QCOMPARE(replaceFile(pathOf(folder.filePath(target)), kNew), std::nullopt);
        }

        QStringList expected = lookAlikes + QStringList{held, target};
        expected.sort();
        QCOMPARE(filesIn(folder.path()), expected);
    }

    // Programs that write the same file at once sweep the folder while the
    // others write: none takes another's temporary file from under it.
    void writesAtOnceSweepNoLiveTemporary() {
        QTemporaryDir folder;
        const std::filesystem::path target = pathOf(folder.filePath("bindings"));
        constexpr int kProcesses = 4;
        constexpr int kWritesEach = 200;
        QVERIFY(allForkedSucceed(kProcesses,
                                 [&target](int) { return replaceInTurn(target, kWritesEach); }));
        QCOMPARE(filesIn(folder.path()), QStringList{"bindings"});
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
