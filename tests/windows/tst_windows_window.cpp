// Kestrix.exe, the Windows build of the window, as an installer starts it
// there: under Wine, on a virtual X display of its own (Xvfb), with COM1
// mapped to kestrix-sim on a pseudo-terminal, COM2 to nothing and COM19 to a
// second link. The window must open with its title and F1 must open the help;
// Load Data must read the simulator (the backup that a complete load leaves
// in the user's application data holds every line of what kestrix-cli.exe
// loads from the same device), on COM1 and on Com 3 bound to COM19; Send To
// Device must leave in the simulator's memory what the window loaded, which
// Verify... then finds the same; Load Data on COM2 must show the open
// failure's box with the words kestrix-cli.exe gives; and a table file named
// beyond the ANSI code page must open and save through the file dialogs.
// Message boxes copy their text with Ctrl+C, which xclip reads back; a file
// name goes into a dialog through the clipboard too.

#include "file_contents.h"
#include "memory_file.h"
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

#include <functional>
#include <optional>

using kestrix::testing::SimulatedDevice;

namespace {

constexpr char kWindowTitle[] = "Kestrix Device Programming  V. 3.10";
constexpr char kHelpTitle[] = "Kestrix Help";
constexpr char kBoxTitle[] = "Kestrix";
constexpr char kOpenTableTitle[] = "Open Table";
constexpr char kSaveTableTitle[] = "Save Table";
// The centres of the buttons, of the Com Port field, of the Pager Capcode
// field and of the status bar in the window's client area, from its form.
constexpr QPoint kLoadData(60, 268);
constexpr QPoint kVerify(60, 296);
constexpr QPoint kSendToDevice(60, 324);
constexpr QPoint kComPort(79, 18);
constexpr QPoint kPagerCapcode(412, 176);
constexpr QPoint kStatusBar(268, 433);
// Wine takes several seconds to start a program the first time.
constexpr int kStartTimeoutMs = 60000;
constexpr int kLoadTimeoutMs = 60000;
constexpr int kPollMs = 250;
constexpr int kKeyAttempts = 10;
constexpr int kKeyWaitMs = 2000;
constexpr int kToolTimeoutMs = 30000;
constexpr int kBoxTimeoutMs = 30000;
// The line a message box's copied text puts around its title and its text.
constexpr char kBoxRule[] = "---------------------------";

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

// Polls condition until it holds or timeoutMs have passed; its last answer.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

// The text of a message box as Ctrl+C copies it: the title, the text and the
// buttons between rules. Nothing when clipboard holds no such copy.
std::optional<QString> boxTextOf(const QString& clipboard) {
    const QStringList parts = QString(clipboard).remove('\r').split(QString(kBoxRule) + '\n');
    if (parts.size() < 4 || parts[1].trimmed() != kBoxTitle)
        return std::nullopt;
    return parts[2].trimmed();
}

// The program under test: the build's, or the one that the environment
// variable names (the install test runs this test against the programs that
// the MSI installed and the zip unpacked).
QString programUnderTest(const char* variable, const char* built) {
    const QString named = qEnvironmentVariable(variable);
    return named.isEmpty() ? QString::fromUtf8(built) : named;
}

QString windowProgram() {
    return programUnderTest("KESTRIX_TEST_WINDOW_EXE", KESTRIX_WINDOWS_WINDOW);
}

QString cliProgram() {
    return programUnderTest("KESTRIX_TEST_CLI_EXE", KESTRIX_WINDOWS_CLI);
}

// A Windows path for a file of the test: Wine's drive Z: is the root.
QString winePath(const QString& path) {
    return "Z:" + QString(path).replace('/', '\\');
}

} // namespace

class WindowsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void loadDataReadsTheDeviceOnCom1();
    void sendWritesTheDeviceAndVerifyFindsItTheSame();
    void unpluggedPortShowsTheOpenFailure();
    void com3BoundToCom19Loads();
    void tableFileBeyondTheCodePageOpensAndSaves();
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
    // Types the one digit of the Com Port field over what it holds.
    void setComNumber(const QByteArray& window, int number);
    // The text of the message box that shows within kBoxTimeoutMs, once it is
    // copied; the box is closed with Enter. Empty when none shows.
    QString takeBoxText();
    // Puts text into the file name of the dialog of that title, through the
    // clipboard, and presses Enter; false when the dialog does not show.
    bool enterIntoDialog(const char* title, const QString& text);
    // The backups that loads left, after the ones of earlier cases are gone.
    void removeBackups();
    // Clicks Load Data and waits for the backup of a complete load; its lines.
    QByteArrayList loadIntoWindow(const QByteArray& window);
    // kestrix-cli.exe run under Wine on the test's display.
    ToolRun runCli(const QStringList& arguments);

    QTemporaryDir folder_;
    QProcess display_;
    QProcess window_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

void WindowsWindowTest::initTestCase() {
    QVERIFY2(QFile::exists(windowProgram()), qPrintable(windowProgram()));
    QVERIFY2(QFile::exists(cliProgram()), qPrintable(cliProgram()));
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
    window_.start("wine", {windowProgram()});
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

void WindowsWindowTest::setComNumber(const QByteArray& window, int number) {
    clickInWindow(window, kComPort);
    QCOMPARE(runTool("xdotool", {"key", "ctrl+a"}, environment_).exitCode, 0);
    QCOMPARE(runTool("xdotool", {"type", QString::number(number)}, environment_).exitCode, 0);
}

QString WindowsWindowTest::takeBoxText() {
    const QByteArray box = waitForWindow(kBoxTitle, kBoxTimeoutMs);
    if (box.isEmpty())
        return {};
    const QString before =
        QString::fromUtf8(runTool("xclip", {"-selection", "clipboard", "-o"}, environment_).out);
    std::optional<QString> text;
    // The box takes the key once it has the focus: Ctrl+C until the copy is there.
    waitUntil(
        [&] {
            runTool("xdotool", {"key", "ctrl+c"}, environment_);
            const QString now = QString::fromUtf8(
                runTool("xclip", {"-selection", "clipboard", "-o"}, environment_).out);
            text = now != before ? boxTextOf(now) : std::nullopt;
            return text.has_value();
        },
        kBoxTimeoutMs);
    runTool("xdotool", {"key", "Return"}, environment_);
    waitUntil([&] { return findWindow(kBoxTitle).isEmpty(); }, kBoxTimeoutMs);
    return text.value_or(QString());
}

// xclip serves the text for as long as it runs, in the foreground with -quiet.
bool WindowsWindowTest::enterIntoDialog(const char* title, const QString& text) {
    if (waitForWindow(title, kBoxTimeoutMs).isEmpty())
        return false;
    const QString clipFile = folder_.filePath("clipboard.txt");
    if (!writeFile(clipFile, text.toUtf8()))
        return false;
    QProcess clipboard;
    clipboard.setProcessEnvironment(environment_);
    clipboard.setStandardOutputFile(QProcess::nullDevice());
    clipboard.start("xclip", {"-quiet", "-selection", "clipboard", "-i", clipFile});
    const bool served =
        clipboard.waitForStarted() &&
        waitUntil(
            [&] {
                return runTool("xclip", {"-selection", "clipboard", "-o"}, environment_).out ==
                       text.toUtf8();
            },
            kToolTimeoutMs);
    const bool entered =
        served && runTool("xdotool", {"key", "ctrl+a", "ctrl+v"}, environment_).exitCode == 0 &&
        runTool("xdotool", {"key", "Return"}, environment_).exitCode == 0;
    const bool closed =
        entered && waitUntil([&] { return findWindow(title).isEmpty(); }, kBoxTimeoutMs);
    clipboard.kill();
    clipboard.waitForFinished();
    return closed;
}

void WindowsWindowTest::removeBackups() {
    for (const QString& old : backupsIn(environment_.value("WINEPREFIX")))
        QVERIFY(QFile::remove(old));
}

QByteArrayList WindowsWindowTest::loadIntoWindow(const QByteArray& window) {
    const QString prefix = environment_.value("WINEPREFIX");
    clickInWindow(window, kLoadData);
    if (!waitUntil([&] { return !backupsIn(prefix).isEmpty(); }, kLoadTimeoutMs))
        return {};
    const QStringList backups = backupsIn(prefix);
    return backups.size() == 1 ? readFile(backups.first()).split('\n') : QByteArrayList();
}

// Every Wine program of the test sees the display: the first one that needs
// Wine's desktop starts it there. Output through files, not pipes.
ToolRun WindowsWindowTest::runCli(const QStringList& arguments) {
    QProcess cli;
    cli.setProcessEnvironment(environment_);
    cli.setWorkingDirectory(folder_.path());
    cli.setStandardOutputFile(folder_.filePath("cli.out"));
    cli.setStandardErrorFile(folder_.filePath("cli.err"));
    cli.start("wine", QStringList{cliProgram()} + arguments);
    ToolRun run;
    if (!cli.waitForFinished(kStartTimeoutMs) || cli.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = cli.exitCode();
    run.out = readFile(folder_.filePath("cli.out")) + readFile(folder_.filePath("cli.err"));
    return run;
}

void WindowsWindowTest::loadDataReadsTheDeviceOnCom1() {
    SimulatedDevice device({"--link", KESTRIX_WINE_COM1, "--memory", folder_.filePath("memory")});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    removeBackups();

    QCOMPARE(runCli({"load", "--port", "1", "-o", "loaded.csv"}).exitCode, 0);
    const QByteArray loaded = readFile(folder_.filePath("loaded.csv"));
    QVERIFY2(loaded.contains("\"Lobby, \"\"east\"\"\"") && loaded.contains("K\xC3\xBC"
                                                                           "che"),
             loaded.constData());

    const QByteArray shown = startWindow();
    QVERIFY(!shown.isEmpty());
    // The window's image also holds the entry it showed before the load.
    const QByteArrayList backupLines = loadIntoWindow(shown);
    QVERIFY(!backupLines.isEmpty());
    for (const QByteArray& line : loaded.split('\n'))
        QVERIFY2(backupLines.contains(line), line.constData());
}

// What the window loaded from one device goes to another, empty one: its
// saved memory is the first one's; Verify... then finds no difference.
void WindowsWindowTest::sendWritesTheDeviceAndVerifyFindsItTheSame() {
    const QString memory = folder_.filePath("memory");
    const QString saved = folder_.filePath("saved-memory");
    removeBackups();
    const QByteArray shown = startWindow();
    QVERIFY(!shown.isEmpty());
    {
        SimulatedDevice loadedFrom({"--link", KESTRIX_WINE_COM1, "--memory", memory});
        QVERIFY2(loadedFrom.isRunning(), qPrintable(loadedFrom.errorText()));
        QVERIFY(!loadIntoWindow(shown).isEmpty());
    }

    SimulatedDevice sentTo({"--link", KESTRIX_WINE_COM1, "--save", saved});
    QVERIFY2(sentTo.isRunning(), qPrintable(sentTo.errorText()));
    clickInWindow(shown, kSendToDevice);
    QVERIFY2(waitUntil([&] { return QFile::exists(saved); }, kLoadTimeoutMs),
             "the send completed no upload");
    QVERIFY(kestrix::sim::loadMemory(saved.toStdString()) ==
            kestrix::sim::loadMemory(memory.toStdString()));

    clickInWindow(shown, kVerify);
    QCOMPARE(takeBoxText(), QStringLiteral("The device matches the window."));
}

// COM2 leads nowhere: the box says what kestrix-cli.exe says of the same
// port, the system's code and words for the failed open.
void WindowsWindowTest::unpluggedPortShowsTheOpenFailure() {
    const ToolRun cli = runCli({"load", "--port", "2"});
    const QByteArray firstLine = cli.out.split('\r').first();
    QVERIFY2(firstLine.startsWith("kestrix-cli: Cannot open serial port: Error "),
             cli.out.constData());
    const QString expected = QString::fromUtf8(firstLine.mid(int(strlen("kestrix-cli: "))));

    const QByteArray shown = startWindow();
    QVERIFY(!shown.isEmpty());
    setComNumber(shown, 2);
    clickInWindow(shown, kLoadData);
    const QString text = takeBoxText();
    QVERIFY2(text.split('\n').first() == expected, qPrintable(text));
}

// The binding is made as the Port... dialog makes it, through the same code.
void WindowsWindowTest::com3BoundToCom19Loads() {
    SimulatedDevice device({"--link", KESTRIX_WINE_COM19, "--memory", folder_.filePath("memory")});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    removeBackups();
    QCOMPARE(runCli({"ports", "bind", "3", "COM19"}).exitCode, 0);
    QCOMPARE(runCli({"load", "--port", "3", "-o", "loaded-com19.csv"}).exitCode, 0);
    const QByteArray loaded = readFile(folder_.filePath("loaded-com19.csv"));

    const QByteArray shown = startWindow();
    QVERIFY(!shown.isEmpty());
    setComNumber(shown, 3);
    const QByteArrayList backupLines = loadIntoWindow(shown);
    QCOMPARE(runCli({"ports", "unbind", "3"}).exitCode, 0);
    QVERIFY(!backupLines.isEmpty());
    for (const QByteArray& line : loaded.split('\n'))
        QVERIFY2(backupLines.contains(line), line.constData());
}

// Ctrl+O and Ctrl+S open the file dialogs; the names hold a Greek and a CJK
// letter, which the ANSI code page has not.
void WindowsWindowTest::tableFileBeyondTheCodePageOpensAndSaves() {
    const QString opened = folder_.filePath(QString::fromUtf8("Tabelle \xCE\x94 \xE7\x8C\xAB.csv"));
    const QString saved =
        folder_.filePath(QString::fromUtf8("Gespeichert \xCE\x94 \xE7\x8C\xAB.csv"));
    const QByteArray table = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                             "17,70000,1234567,Stair B,medium,0,1\r\n"
                             "308,16777215,7654321,K\xC3\xBC"
                             "che,slow,0,0\r\n"
                             "\r\n"
                             "setting,value\r\n"
                             "fault hours,30\r\n"
                             "level 1,0000042\r\n"
                             "level 2,7654321\r\n"
                             "version 2.4,1\r\n";
    QVERIFY(writeFile(opened, table));

    const QByteArray shown = startWindow();
    QVERIFY(!shown.isEmpty());
    clickInWindow(shown, kStatusBar);
    QCOMPARE(runTool("xdotool", {"key", "ctrl+o"}, environment_).exitCode, 0);
    QVERIFY(enterIntoDialog(kOpenTableTitle, winePath(opened)));
    QCOMPARE(runTool("xdotool", {"key", "ctrl+s"}, environment_).exitCode, 0);
    QVERIFY(enterIntoDialog(kSaveTableTitle, winePath(saved)));
    QVERIFY2(waitUntil([&] { return QFile::exists(saved); }, kLoadTimeoutMs), "nothing was saved");
    // The window's image also holds the entry it shows, index 0.
    const QByteArrayList savedLines = readFile(saved).split('\n');
    for (const QByteArray& line : table.split('\n'))
        QVERIFY2(savedLines.contains(line), line.constData());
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
