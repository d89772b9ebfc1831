// The window's traces: one file per transfer in the traces folder, the newest
// ten kept.

#include "device_on_com1.h"
#include "file_contents.h"
#include "in_process_device.h"
#include "trace_folder.h"
#include "window_controls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrix;
using kestrix::testing::InProcessDevice;

namespace {

// Exercises where traces are stored, how old ones are removed and what a window transfer leaves
// behind, working in temporary folders. This helper is how the tests look at a folder: it lists
// regular files ending in .trace, sorted by name. As the names begin with date and time, the first
// is the oldest and the last the newest, which the checks on first() and last() rely on.
QStringList tracesIn(const QString& folder) {
    return QDir(folder).entryList({"*.trace"}, QDir::Files, QDir::Name);
}

// Opening for writing creates the file empty, and the QFile closes it when it goes out of scope.
bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TraceFolderTest : public QObject {
    Q_OBJECT

private slots:
    void folderFollowsXdgStateHome_data();
    void folderFollowsXdgStateHome();
    void keepsTheNewestTen();
    void folderThatCannotBeMadeIsReported();
    void windowLoadLeavesItsTrace();

private:
    // Qt Test runs all slots on one object, so this lives from before the first test until after
    // the last.
    PortsFolder ports_;
};

void TraceFolderTest::folderFollowsXdgStateHome_data() {
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath();
    QTest::addRow("absolute") << QByteArray("/srv/state") << "/srv/state/kestrix/traces";
    // An empty or relative value is ignored in favour of the default below the home folder, as the
    // XDG rules ask.
    QTest::addRow("empty") << QByteArray("") << home + "/.local/state/kestrix/traces";
    QTest::addRow("relative") << QByteArray("state") << home + "/.local/state/kestrix/traces";
}

void TraceFolderTest::folderFollowsXdgStateHome() {
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, expected);
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", stateHome);
    const QString folder = QString::fromStdString(tracesFolder().string());
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed value to later tests.
    qputenv("XDG_STATE_HOME", before);
    QCOMPARE(folder, expected);
}

void TraceFolderTest::keepsTheNewestTen() {
    QTemporaryDir folder;
    // With ten kept this makes eleven files, 000 to 010. The save adds a twelfth, so two must go.
    // The number is padded to three digits to make name order match numeric order.
    for (int old = 0; old < kTracesKept + 1; ++old)
        QVERIFY(touch(
            folder.filePath(QString("20200101-000000-%1-load.trace").arg(old, 3, 10, QChar('0')))));
    // Removal must leave files that are not traces alone; this one is looked for again at the end.
    QVERIFY(touch(folder.filePath("notes.txt")));
    WireRecorder recorder;
    recorder.sent(std::vector<std::uint8_t>{0x03});

    // An empty optional means the trace was saved; a failure would carry its message.
    QCOMPARE(saveTransferTrace(folder.path().toStdString(), recorder, "send", "/dev/pts/7"),
             std::nullopt);

    const QStringList traces = tracesIn(folder.path());
    QCOMPARE(traces.size(), kTracesKept);
    QCOMPARE(traces.first(), "20200101-000000-002-load.trace"); // 000 and 001 went
    // The new trace is named after the current time, so it sorts after the 2020 names.
    QVERIFY2(traces.last().endsWith("-send.trace") && !traces.last().startsWith("2020"),
             qPrintable(traces.last()));
    QVERIFY(QFile::exists(folder.filePath("notes.txt")));
    const QByteArray trace = readFile(folder.filePath(traces.last()));
    QVERIFY(trace.startsWith("# Kestrix send on /dev/pts/7\n+"));
    QVERIFY(trace.contains(" PC>  03 "));
}

void TraceFolderTest::folderThatCannotBeMadeIsReported() {
    QTemporaryDir folder;
    // A regular file stands where a parent folder would be needed, so "file/traces" cannot be
    // created whatever rights the test runs with.
    QVERIFY(touch(folder.filePath("file")));
    const auto failure = saveTransferTrace(folder.filePath("file/traces").toStdString(),
                                           WireRecorder(), "load", "/dev/pts/7");
    QVERIFY(failure.has_value());
    QVERIFY2(failure->find("file/traces") != std::string::npos, failure->c_str());
}

// Load Data in the window writes the transfer's trace into the traces folder.
void TraceFolderTest::windowLoadLeavesItsTrace() {
    QTemporaryDir state;
    // Set before the transfer, so that the trace lands in the temporary folder and not among the
    // user's own.
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    const QString traces = state.path() + "/kestrix/traces";
    // Declared before the window so that it is destroyed after it, as the window uses the line
    // factory obtained from this device.
    InProcessDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    TForm1 window;
    window.setLineFactory(device.lineFactory());
    QVERIFY(showActive(window));

    QVERIFY(runTransfer(window, "Loadbut"));
    // The trailing blank is part of the status text.
    QCOMPARE(statusText(window), "Data received from Device ");
    const QStringList files = tracesIn(traces);
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().endsWith("-load.trace"));
    const QByteArray trace = readFile(traces + '/' + files.first());
    QVERIFY(trace.contains(" PC>  03 "));
    QVERIFY(trace.contains(" <DEV 04 ")); // an empty memory: settings, then the end byte
}

// The window needs a full GUI application, which the guiless main would not provide.
QTEST_MAIN(TraceFolderTest)
#include "tst_trace_folder.moc"
