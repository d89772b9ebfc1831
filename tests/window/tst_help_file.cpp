// Where the window finds its help: beside the executable as in a build tree,
// else in ../share/kestrix as installed, else nowhere.

#include "help_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr char kBeside[] = "bin/Kestrix3.qch";
constexpr char kInstalled[] = "share/kestrix/Kestrix3.qch";

// Makes path, relative to root, as a file with a little content, or as a
// folder when asFolder is set.
bool make(const QDir& root, const QString& path, bool asFolder) {
    if (asFolder)
        return root.mkpath(path);
    if (!root.mkpath(QFileInfo(root.filePath(path)).path()))
        return false;
    QFile file(root.filePath(path));
    return file.open(QIODevice::WriteOnly) && file.write("help") == 4;
}

} // namespace

class HelpFileTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheFirstCandidateThatIsAFile_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::addRow("build tree: beside the executable")
            << QStringList{kBeside} << QStringList{} << kBeside;
        QTest::addRow("installed: in ../share/kestrix")
            << QStringList{kInstalled} << QStringList{} << kInstalled;
        QTest::addRow("both: beside wins")
            << QStringList{kBeside, kInstalled} << QStringList{} << kBeside;
        QTest::addRow("a folder of that name beside is no help file")
            << QStringList{kInstalled} << QStringList{kBeside} << kInstalled;
        QTest::addRow("neither") << QStringList{} << QStringList{} << QString();
        QTest::addRow("only folders of that name")
            << QStringList{} << QStringList{kBeside, kInstalled} << QString();
    }
    void findsTheFirstCandidateThatIsAFile() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(QStringLiteral("bin")));
        for (const QString& file : files)
            QVERIFY(make(root, file, false));
        for (const QString& folder : folders)
            QVERIFY(make(root, folder, true));

        const QString found = kestrix::findHelpFile(root.filePath(QStringLiteral("bin")));

        QCOMPARE(found, expected.isEmpty() ? QString() : root.filePath(expected));
    }

    // What --check-help names when it finds nothing: both places, in order,
    // as plain paths without "..".
    void candidatesAreBesideThenInstalled() {
        QCOMPARE(kestrix::helpFileCandidates(QStringLiteral("/opt/k/bin")),
                 (QStringList{QStringLiteral("/opt/k/bin/Kestrix3.qch"),
                              QStringLiteral("/opt/k/share/kestrix/Kestrix3.qch")}));
    }
};

QTEST_GUILESS_MAIN(HelpFileTest)
#include "tst_help_file.moc"
