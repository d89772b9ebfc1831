// The install rules as a user meets them: the build installed into a fresh
// prefix, every file where the usual layout puts it, the installed programs
// answering --version, the installed window carrying its help, and
// the desktop entry, AppStream data and man pages passing their validators.

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both values are compile definitions of the build. QStringLiteral accepts nothing but a string
// literal, so the macros must expand to quoted text.
const QString kAppId = QStringLiteral(KESTRIX_APP_ID);
const QString kVersion = QStringLiteral(KESTRIX_VERSION);
// What --version prints after the program's name and version.
const QString kLicenseNotice = QStringLiteral(
    "Copyright (C) 2026 The Kestrix developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n");
// The file that the package's copyright file refers to for the license text.
const QString kDebianGpl3 = QStringLiteral("/usr/share/common-licenses/GPL-3");
// In milliseconds, so 120 seconds for each process started by run(), the install included.
constexpr int kProcessTimeout = 120000;

// A default-made value has status -1 and empty texts, which is how run() reports a process that
// gave no exit code of its own. Comparing status with 0 therefore covers that case too.
struct Finished {
    int status = -1;
    QString output;
    QString errors;
};

// Runs the program to its end and blocks meanwhile, then hands back its exit code and its two
// streams, kept apart so that a test can compare one and print the other on failure.
Finished run(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The window program needs a platform plugin even for --version; offscreen lets it start on a
    // machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // LC_ALL overrides the other locale variables. It keeps messages untranslated, which the exact
    // comparisons need, and output in UTF-8, which is how the streams are decoded below.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Fixes the line width of man pages, so where lines break does not depend on the terminal that
    // the test is started from.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started. A failed start, a
    // timeout and a crash all give the default Finished, and what the process had written until
    // then is dropped.
    if (!process.waitForFinished(kProcessTimeout) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// The tests share one installed tree under prefix_. Qt Test calls initTestCase() first and skips
// the other tests if it fails, so they can rely on a finished install. Each slot ending in _data
// supplies the rows for the slot of the same name without that ending.
class InstalledTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(prefix_.isValid());
        // --prefix replaces the prefix set at configure time, so the install lands in the
        // temporary folder and needs no special rights. Installing does not compile, so the build
        // folder must be built already.
        const Finished install =
            run(QStringLiteral(KESTRIX_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(KESTRIX_BUILD_DIR),
                 QStringLiteral("--prefix"), prefix_.path()});
        QVERIFY2(install.status == 0, qPrintable(install.output + install.errors));
    }

    void everyFileInItsPlace_data() {
        QTest::addColumn<QString>("path");
        // Paths are relative to the prefix. Only listed paths are looked at, so a file newly added
        // to the install rules needs its own entry here to be tested.
        const QStringList paths{
            "bin/kestrix",
            "bin/kestrix-cli",
            "bin/kestrix-sim",
            "share/applications/" + kAppId + ".desktop",
            "share/metainfo/" + kAppId + ".metainfo.xml",
            "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
            "share/icons/hicolor/48x48/apps/" + kAppId + ".png",
            "share/icons/hicolor/128x128/apps/" + kAppId + ".png",
            "share/man/man1/kestrix.1.gz",
            "share/man/man1/kestrix-cli.1.gz",
            "share/man/man1/kestrix-sim.1.gz",
            "share/bash-completion/completions/kestrix-cli",
            "share/doc/kestrix/copyright",
            "share/doc/kestrix/changelog.gz",
        };
        // addRow() takes a printf-style format, hence the path passes through "%s" and does not
        // serve as the format itself.
        for (const QString& path : paths)
            QTest::addRow("%s", qPrintable(path)) << path;
    }
    void everyFileInItsPlace() {
        QFETCH(QString, path);
        const QFileInfo file(installed(path));
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
        // Checks both ways: what is under bin/ must be executable, and what is elsewhere, such as
        // the desktop entry, must not be.
        QCOMPARE(file.isExecutable(), path.startsWith(QLatin1String("bin/")));
    }

    void eachPngIconHasTheSizeOfItsFolder_data() {
        QTest::addColumn<int>("size");
        QTest::addRow("48") << 48;
        QTest::addRow("128") << 128;
    }
    void eachPngIconHasTheSizeOfItsFolder() {
        QFETCH(int, size);
        // arg() replaces every %1 at once, so 48 gives the folder 48x48; the second arg() then
        // fills %2.
        const QString icon = installed(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId));
        // The size comes from the image itself. A missing or unreadable icon yields an invalid
        // size, which equals neither expected one.
        QCOMPARE(QImageReader(icon).size(), QSize(size, size));
    }

    void eachProgramTellsTheProjectVersion_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected");
        QTest::addRow("kestrix") << "bin/kestrix"
                                 << "Kestrix " + kVersion + "\n" + kLicenseNotice;
        QTest::addRow("kestrix-cli") << "bin/kestrix-cli"
                                     << "kestrix-cli " + kVersion + "\n" + kLicenseNotice;
        QTest::addRow("kestrix-sim") << "bin/kestrix-sim"
                                     << "kestrix-sim " + kVersion + "\n" + kLicenseNotice;
    }
    void eachProgramTellsTheProjectVersion() {
        QFETCH(QString, program);
        QFETCH(QString, expected);
        const Finished version = run(installed(program), {QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        // The whole standard output is compared, final newline included, so one extra line fails
        // the test.
        QCOMPARE(version.output, expected);
    }

    // The help travels inside the program: the installed window, and a copy
    // of it alone in a folder of its own, both hold every page and topic.
    void theWindowCarriesItsHelp_data() {
        QTest::addColumn<bool>("alone");
        QTest::addRow("installed") << false;
        QTest::addRow("copied alone") << true;
    }
    void theWindowCarriesItsHelp() {
        QFETCH(bool, alone);
        // Made afresh for each row and deleted with the copy when the function returns.
        QTemporaryDir bare;
        QVERIFY(bare.isValid());
        QString window = installed("bin/kestrix");
        if (alone) {
            window = bare.filePath(QStringLiteral("kestrix"));
            QVERIFY(QFile::copy(installed("bin/kestrix"), window));
        }
        const Finished check = run(window, {QStringLiteral("--check-help")});
        QVERIFY2(check.status == 0, qPrintable(check.errors));
        // The list of numbers is compared exactly, so adding or removing a numbered help topic in
        // the program means changing this line as well.
        QCOMPARE(check.output, QStringLiteral("Help: the contents and the topics of help numbers "
                                              "100 200 300 400 500 600 750 850 900\n"));
    }

    // bash, with the installed completion loaded, offers what kestrix-cli takes.
    void bashCompletesTheCommandLine_data() {
        // The text is pasted into a bash array, so it follows bash quoting: '' stands for an empty
        // last word, as after typing a space.
        QTest::addColumn<QString>("words"); // as typed, the last one being completed
        QTest::addColumn<QString>("offers");
        QTest::addRow("commands") << "kestrix-cli ''"
                                  << "load send verify diff ports history report --help --version";
        QTest::addRow("ports actions") << "kestrix-cli ports b"
                                       << "bind";
        QTest::addRow("options of verify") << "kestrix-cli verify --port 1 --"
                                           << "--help --quiet --json --port --trace --input";
        QTest::addRow("actions of history") << "kestrix-cli history --action s"
                                            << "send save";
        QTest::addRow("options of diff") << "kestrix-cli diff a.csv --"
                                         << "--help --quiet --json --port --trace";
        QTest::addRow("papers of report") << "kestrix-cli report --paper l"
                                          << "letter";
        // Offers are matched by prefix: 1 itself and 10 to 16 start with "1", while 2 to 9 drop
        // out.
        QTest::addRow("Com numbers") << "kestrix-cli load --port 1"
                                     << "1 10 11 12 13 14 15 16";
    }
    void bashCompletesTheCommandLine() {
        QFETCH(QString, words);
        QFETCH(QString, offers);
        // Sets by hand the variables that bash fills when Tab is pressed, calls the completion
        // function and prints its answers joined by spaces. The index of the last word is the
        // count less one: "kestrix-cli ports b" has three words, so COMP_CWORD is 2. The
        // completion file arrives as $0, the first argument after the script, so its path needs no
        // quoting inside the script.
        const QString script =
            QStringLiteral("source \"$0\"; COMP_WORDS=(%1); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                           "_kestrix_cli; echo \"${COMPREPLY[*]}\"")
                .arg(words);
        const Finished completion = run(
            QStringLiteral("bash"), {QStringLiteral("-c"), script,
                                     installed("share/bash-completion/completions/kestrix-cli")});
        QVERIFY2(completion.status == 0, qPrintable(completion.errors));
        // The order of the offers counts as well, since they are compared as one line.
        QCOMPARE(completion.output, offers + QLatin1Char('\n'));
    }

    // The man page of kestrix-cli tells every command, the JSON object and
    // the files of the ports folder.
    void theCliManPageCoversEveryCommand() {
        const Finished page = showManPage(QStringLiteral("kestrix-cli"));
        QCOMPARE(page.status, 0);
        const QString& text = page.output;
        // The text is searched as laid out, so each of these strings has to fit on one line at the
        // width set in run(). The loop stops at the first one not found and names it.
        for (const char* heading :
             {"Usage: kestrix-cli ports [OPTION]", "Usage: kestrix-cli diff A B",
              "Usage: kestrix-cli ports bind N", "Usage: kestrix-cli ports unbind N",
              "Usage: kestrix-cli history", "Usage: kestrix-cli report -i", "JSON OUTPUT",
              "kestrix/ports/adapters", "kestrix/history.jsonl", "--json",
              "bash-completion/completions/kestrix-cli"})
            QVERIFY2(text.contains(QLatin1String(heading)), heading);
    }

    // help2man makes the copyright and license lines of --version the man
    // page's COPYRIGHT section, as the GNU tools' pages show them, just before
    // SEE ALSO.
    void eachManPageTellsTheLicense_data() {
        QTest::addColumn<QString>("page");
        for (const char* page : {"kestrix", "kestrix-cli", "kestrix-sim"})
            QTest::addRow("%s", page) << page;
    }
    void eachManPageTellsTheLicense() {
        QFETCH(QString, page);
        const Finished shown = showManPage(page);
        QCOMPARE(shown.status, 0);
        const QString section = QStringLiteral(
            "COPYRIGHT Copyright \u00a9 2026 The Kestrix developers License GPLv3+: GNU GPL "
            "version 3 or later <https://gnu.org/licenses/gpl.html>. This is free software: you "
            "are free to change and redistribute it. There is NO WARRANTY, to the extent "
            "permitted by law. SEE ALSO ");
        // simplified() turns each run of spaces and line breaks into one space, so indentation and
        // wrapping do not matter. It also trims the end, so the space after SEE ALSO matches only
        // if that section has some text.
        QVERIFY2(shown.output.simplified().contains(section), qPrintable(shown.output));
    }

    // The package names its license in the form Debian's tools read, and
    // refers to the text that Debian ships, which COPYING holds word for word.
    void theLicenseIsNamedWhereToolsLookForIt_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("naming");
        QTest::addRow("copyright") << "share/doc/kestrix/copyright"
                                   << "Files: *\nCopyright: 2026 The Kestrix developers\n"
                                      "License: GPL-3.0-or-later\n";
        QTest::addRow("copyright's reference") << "share/doc/kestrix/copyright"
                                               << "found in \"" + kDebianGpl3 + "\".\n";
        QTest::addRow("AppStream data") << "share/metainfo/" + kAppId + ".metainfo.xml"
                                        << "<project_license>GPL-3.0-or-later</project_license>";
    }
    void theLicenseIsNamedWhereToolsLookForIt() {
        QFETCH(QString, path);
        QFETCH(QString, naming);
        // Exactly one occurrence is wanted: a repeated statement fails as does a missing one. A
        // file that cannot be read counts as empty and gives 0.
        QCOMPARE(QString::fromUtf8(readAll(installed(path))).count(naming), 1);
    }
    void copyingHoldsTheLicenseText() {
        const QByteArray copying = readAll(QStringLiteral(KESTRIX_SOURCE_DIR "/COPYING"));
        // readAll() gives an empty array for a file it cannot open, so without this check two
        // missing files would compare as equal.
        QVERIFY(!copying.isEmpty());
        QCOMPARE(copying, readAll(kDebianGpl3));
    }

    // Each validator passes without a word of complaint.
    void validatorsPass_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("desktop entry")
            << "desktop-file-validate"
            << QStringList{installed("share/applications/" + kAppId + ".desktop")};
        // --no-net keeps the validator from looking up the addresses in the data, so the result
        // does not depend on a connection.
        QTest::addRow("AppStream data")
            << "appstreamcli"
            << QStringList{"validate", "--no-net",
                           installed("share/metainfo/" + kAppId + ".metainfo.xml")};
        // -l takes a file in place of a page name, --warnings makes groff report its warnings on
        // standard error, and -Z stops before the output is turned into terminal text, as only the
        // complaints matter here.
        for (const char* page : {"kestrix", "kestrix-cli", "kestrix-sim"})
            QTest::addRow("man page %s", page)
                << "man"
                << QStringList{"--warnings",
                               "-E",
                               "UTF-8",
                               "-l",
                               "-Tutf8",
                               "-Z",
                               installed(QStringLiteral("share/man/man1/%1.1.gz").arg(page))};
    }
    void validatorsPass() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const QString program = QStandardPaths::findExecutable(tool);
        // Skipping ends this row only; rows for tools that are present still run.
        if (program.isEmpty())
            QSKIP(qPrintable(tool + " is not installed (scripts/install-deps installs it)"));
        const Finished check = run(program, arguments);
        QVERIFY2(check.status == 0, qPrintable(check.output + check.errors));
        // A tool may warn and still exit with 0, so standard error must be empty too. Standard
        // output is left out of this, because man writes the formatted page there.
        QCOMPARE(check.errors, QString());
    }

private:
    // Only joins the path to the prefix; whether the file exists is for the caller to find out.
    QString installed(const QString& path) const { return prefix_.filePath(path); }

    // A man page as man shows it on a terminal, without the overstrikes of bold.
    Finished showManPage(const QString& page) const {
        // With -l man reads this very file and does not search its usual folders, so a page of the
        // same name elsewhere on the system cannot be shown instead.
        Finished shown =
            run(QStringLiteral("man"), {QStringLiteral("-l"), QStringLiteral("-Tutf8"),
                                        installed("share/man/man1/" + page + ".1.gz")});
        // In this C++ literal \b is the backspace character, not the word boundary of regular
        // expressions. Bold N arrives as N, backspace, N; removing the first two leaves one N. An
        // underlined letter, sent as underscore, backspace, letter, is reduced the same way.
        shown.output.remove(QRegularExpression(".\b"));
        return shown;
    }

    // An unreadable file and an empty one look alike to the caller, so a test that needs the
    // difference must check for emptiness.
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Created with the test object and deleted with everything installed in it when that object is
    // destroyed, so it outlives all the tests.
    QTemporaryDir prefix_;
};

// A guiless main is enough: reading image sizes needs no GUI application object, and the window
// program runs in its own process.
QTEST_GUILESS_MAIN(InstalledTreeTest)
#include "tst_installed_tree.moc"
