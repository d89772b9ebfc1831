// Kestrix.exe, the Windows build of the window, as an installer starts it
// there: under Wine, on a virtual X display of its own (Xvfb), with COM1
// mapped to kestrix-sim on a pseudo-terminal. The window must open with its
// title, F1 must open the help, and Load Data must read the simulator: the backup that a complete
// load leaves in the user's application data holds every line of what
// kestrix-cli.exe loads from the same device.

#include "file_contents.h"
#include "simulated_device.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using kestrix::testing::SimulatedDevice;

namespace {

constexpr char kWindowTitle[] = "Kestrix Device Programming  V. 3.10";
constexpr char kHelpTitle[] = "Kestrix Help";
// The centres of Load Data and of the Pager Capcode field in the window's
// client area, from its form.
constexpr QPoint kLoadData(60, 268);
constexpr QPoint kPagerCapcode(412, 176);
// Wine takes several seconds to start a program the first time.
constexpr int kStartTimeoutMs = 60000;
constexpr int kLoadTimeoutMs = 60000;
constexpr int kPollMs = 250;
constexpr int kKeyAttempts = 10;
constexpr int kKeyWaitMs = 2000;
constexpr int kToolTimeoutMs = 30000;

// A device with entries of each kind: a text with a comma and quotes, a
// pendant, a text beyond ASCII and a disabled entry (rate digit 0).
constexpr char kDeviceMemory[] = "fault 30\n"
                                 "level1 0000042\n"
                                 "level2 7654321\n"
                                 "entry 1 3 0000042 000018052 \"Lobby, \\x22east\\x22\"\n"
                                 "entry 17 6 1234567 001017112 \"Stair B\"\n"
                                 "entry 200 0 0000099 000000001 \"Spare\"\n"
                                 "entry 308 1 7654321 255255255 \"K\\xFCche\"\n";

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
};

ToolRun runTool(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput().trimmed();
    return run;
}

// The backups that loads left in the Wine prefix's application data.
QStringList backupsIn(const QString& prefix) {
    QStringList backups;
    QDirIterator files(prefix + "/drive_c/users", {"kestrix-backup-*.csv"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        backups.append(files.next());
    return backups;
}

} // namespace

class WindowsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void loadDataReadsTheDeviceOnCom1();
    void f1OnPagerCapcodeOpensTheHelp();

private:
    bool startDisplay();
    // Starts Kestrix.exe and returns its X window, once it shows with its
    // title; empty when it does not.
    QByteArray startWindow();
    // The X window of that title; empty when none shows.
    QByteArray findWindow(const char* title);
    // The X window of that title, once it shows within timeoutMs; empty when
    // it does not.
    QByteArray waitForWindow(const char* title, int timeoutMs = kStartTimeoutMs);
    void clickInWindow(const QByteArray& window, QPoint point);

    QTemporaryDir folder_;
    QProcess display_;
    QProcess window_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

void WindowsWindowTest::initTestCase() {
    QVERIFY2(QFile::exists(KESTRIX_WINDOWS_WINDOW), KESTRIX_WINDOWS_WINDOW);
    QVERIFY2(QFile::exists(KESTRIX_WINDOWS_CLI), KESTRIX_WINDOWS_CLI);
    QVERIFY(folder_.isValid());
    QVERIFY(writeFile(folder_.filePath("memory"), kDeviceMemory));
    QVERIFY2(startDisplay(), qPrintable(display_.errorString()));
    // Wine's desktop comes up with the first program that needs it, in that
    // program's environment; the prefix's programs so far had no display.
    // Without them, the next Wine program starts a server and a desktop
    // that see this display.
    QCOMPARE(runTool("wineserver", {"-k"}, environment_).exitCode, 0);
    QCOMPARE(runTool("wineserver", {"-w"}, environment_).exitCode, 0);
}

// Xvfb picks a free display number and writes it on the file descriptor it
// is given, here its standard output, once it takes connections.
bool WindowsWindowTest::startDisplay() {
    display_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!display_.waitForStarted())
        return false;
    QByteArray number;
    while (!number.endsWith('\n') && display_.waitForReadyRead(kToolTimeoutMs))
        number += display_.readAllStandardOutput();
    if (number.trimmed().isEmpty())
        return false;
    environment_.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
    return true;
}

void WindowsWindowTest::cleanupTestCase() {
    display_.terminate();
    display_.waitForFinished();
}

// The next case must not find this case's window.
void WindowsWindowTest::cleanup() {
    window_.kill();
    window_.waitForFinished();
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!findWindow(kWindowTitle).isEmpty() && !deadline.hasExpired())
        QThread::msleep(kPollMs);
}

// Output through files, not pipes: Wine's services inherit it.
QByteArray WindowsWindowTest::startWindow() {
    window_.setProcessEnvironment(environment_);
    window_.setWorkingDirectory(folder_.path());
    window_.setStandardOutputFile(folder_.filePath("window.out"));
    window_.setStandardErrorFile(folder_.filePath("window.err"));
    window_.start("wine", {KESTRIX_WINDOWS_WINDOW});
    const QByteArray shown = waitForWindow(kWindowTitle);
    if (shown.isEmpty())
        qWarning("the window did not open on %s: %s", qPrintable(environment_.value("DISPLAY")),
                 readFile(folder_.filePath("window.err")).constData());
    return shown;
}

// The title is a pattern to xdotool; the name found must be the title itself.
QByteArray WindowsWindowTest::findWindow(const char* title) {
    const ToolRun search =
        runTool("xdotool", {"search", "--onlyvisible", "--name", title}, environment_);
    for (const QByteArray& window : search.out.split('\n'))
        if (!window.isEmpty() &&
            runTool("xdotool", {"getwindowname", QString::fromLatin1(window)}, environment_).out ==
                title)
            return window;
    return {};
}

QByteArray WindowsWindowTest::waitForWindow(const char* title, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (QByteArray window = findWindow(title); !deadline.hasExpired();
         window = findWindow(title)) {
        if (!window.isEmpty())
            return window;
        QThread::msleep(kPollMs);
    }
    return {};
}

// A click as a user makes it, through the X server: Wine takes no events
// sent to a window directly.
void WindowsWindowTest::clickInWindow(const QByteArray& window, QPoint point) {
    QCOMPARE(runTool("xdotool",
                     {"mousemove", "--sync", "--window", QString::fromLatin1(window),
                      QString::number(point.x()), QString::number(point.y()), "click", "1"},
                     environment_)
                 .exitCode,
             0);
}

void WindowsWindowTest::loadDataReadsTheDeviceOnCom1() {
    SimulatedDevice device({"--link", KESTRIX_WINE_COM1, "--memory", folder_.filePath("memory")});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString prefix = environment_.value("WINEPREFIX");
    for (const QString& old : backupsIn(prefix))
        QVERIFY(QFile::remove(old));

    // Every Wine program of the test sees the display: the first one that
    // needs Wine's desktop starts it there.
    QProcess cli;
    cli.setProcessEnvironment(environment_);
    cli.setWorkingDirectory(folder_.path());
    cli.setStandardOutputFile(folder_.filePath("cli.out"));
    cli.setStandardErrorFile(folder_.filePath("cli.err"));
    cli.start("wine", {KESTRIX_WINDOWS_CLI, "load", "--port", "1", "-o", "loaded.csv"});
    QVERIFY(cli.waitForFinished(kStartTimeoutMs));
    QCOMPARE(cli.exitCode(), 0);
    const QByteArray loaded = readFile(folder_.filePath("loaded.csv"));
    QVERIFY2(loaded.contains("\"Lobby, \"\"east\"\"\"") && loaded.contains("K\xC3\xBC"
                                                                           "che"),
             loaded.constData());

    const QByteArray shown = startWindow();
    QVERIFY(!shown.isEmpty());
    clickInWindow(shown, kLoadData);
    const QDeadlineTimer loadDeadline(kLoadTimeoutMs);
    while (backupsIn(prefix).isEmpty() && !loadDeadline.hasExpired())
        QThread::msleep(kPollMs);
    const QStringList backups = backupsIn(prefix);
    QCOMPARE(backups.size(), 1);
    // The window's image also holds the entry it showed before the load.
    const QByteArrayList backupLines = readFile(backups.first()).split('\n');
    for (const QByteArray& line : loaded.split('\n'))
        QVERIFY2(backupLines.contains(line), line.constData());
}

// The help comes from the program's own resources on Windows too.
void WindowsWindowTest::f1OnPagerCapcodeOpensTheHelp() {
    const QByteArray shown = startWindow();
    QVERIFY(!shown.isEmpty());
    clickInWindow(shown, kPagerCapcode);
    // The click's focus reaches the field a moment after the click, and F1
    // before that goes to a field without a topic: F1 again until the help
    // shows.
    QByteArray help;
    for (int attempt = 0; attempt < kKeyAttempts && help.isEmpty(); ++attempt) {
        QCOMPARE(runTool("xdotool", {"key", "F1"}, environment_).exitCode, 0);
        help = waitForWindow(kHelpTitle, kKeyWaitMs);
    }
    QVERIFY2(!help.isEmpty(), "F1 opened no help");
}

QTEST_GUILESS_MAIN(WindowsWindowTest)
#include "tst_windows_window.moc"
