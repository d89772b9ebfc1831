// kestrix-cli's history, as an installer leaves it on a site visit: a load,
// three entries changed in the file, a send and a verify against kestrix-sim
// leave three records with the right hashes, the send's listing exactly the
// three changes; history prints and filters them; the report of the changed
// file lists those three changes and the verify. Two commands writing at
// once, a torn last line and a history that cannot be written each have a
// case; so have times no clock can give, a pipe or a device in the history's
// place, and a stop while a long history is read.

#include "cli_run.h"
#include "file_contents.h"
#include "pdf_reading.h"
#include "simulated_device.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>

using kestrix::testing::SimulatedDevice;

namespace {

const QByteArray kMemory = "fault 12\n"
                           "level1 1234567\n"
                           "level2 0000000\n"
                           "entry 0 4 0012345 001017112 \"Front door\"\n"
                           "entry 5 2 1234567 000001002 \"Kitchen\"\n"
                           "entry 309 1 0000001 255255255 \"Cafe\"\n";

QByteArray sha256Of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A record's line as the history holds it, with only the members it needs.
QByteArray recordLine(const QByteArray& time, const QByteArray& unit) {
    return R"({"version":1,"time":")" + time + R"(","utc_offset":"+01:00","action":"load",)" +
           R"("outcome":"success","exit_status":0,"unit":")" + unit + "\"}\n";
}

QList<QJsonObject> recordsOf(const QByteArray& jsonLines) {
    QList<QJsonObject> records;
    for (const QByteArray& line : jsonLines.split('\n'))
        if (!line.isEmpty())
            records << QJsonDocument::fromJson(line).object();
    return records;
}

} // namespace

class CliHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void siteVisitLeavesItsRecords();
    void historyFiltersAndFormats();
    void reportOfTheVisitListsItsChangesAndVerify();
    void aSendNamesWhatItLeftUnwrittenAndTheReportItsHash();
    void twoCommandsAtOnceNeverMixTheirLines();
    void tornLastLineIsSkippedAndReportedOnce();
    void unwritableHistoryIsOnlyAWarning_data();
    void unwritableHistoryIsOnlyAWarning();
    void wrongOptionsAreUsageErrors_data();
    void wrongOptionsAreUsageErrors();
    void timesNoClockCanGiveAreSkipped();
    void pipesAndDevicesAreRefusedAtOnce_data();
    void pipesAndDevicesAreRefusedAtOnce();
    void sigtermStopsTheReadingWithinASecond();

private:
    CliRun run(const QStringList& arguments) { return runCli(arguments, environment_); }
    QString historyPath() const { return state_->path() + "/kestrix/history.jsonl"; }
    // A load, a send of the loaded file with three entries changed, and a verify.
    void visitSite(SimulatedDevice& device);

    std::unique_ptr<QTemporaryDir> state_;
    QProcessEnvironment environment_;
    QByteArray loaded_;
    QByteArray changed_;
};

void CliHistoryTest::init() {
    state_ = std::make_unique<QTemporaryDir>();
    QVERIFY(state_->isValid());
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("XDG_STATE_HOME", state_->path());
    environment_.insert("KESTRIX_TECHNICIAN", "Anna B");
}

void CliHistoryTest::visitSite(SimulatedDevice& device) {
    const QString loadedFile = state_->path() + "/loaded.csv";
    const QString changedFile = state_->path() + "/changed.csv";
    QCOMPARE(run({"load", "--port", device.path(), "-o", loadedFile, "-q", "--site", "St Mary's",
                  "--unit", "Ward 3"})
                 .exitCode,
             kSuccess);
    loaded_ = readFile(loadedFile);
    changed_ = loaded_;
    changed_.replace("Front door", "Back door");
    changed_.replace("1234567,Kitchen,medium", "1234567,Kitchen,fast");
    changed_.replace("0000001,Cafe", "0000002,Cafe");
    QVERIFY(writeFile(changedFile, changed_));
    QCOMPARE(run({"send", "--port", device.path(), "-i", changedFile, "-q"}).exitCode, kSuccess);
    QCOMPARE(run({"verify", "--port", device.path(), "-i", changedFile, "-q"}).exitCode, kSuccess);
}

void CliHistoryTest::siteVisitLeavesItsRecords() {
    const QString memory = state_->path() + "/memory.txt";
    QVERIFY(writeFile(memory, kMemory));
    SimulatedDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    visitSite(device);

    const CliRun history = run({"history", "--json"});
    QCOMPARE(history.exitCode, kSuccess);
    QCOMPARE(history.err, QByteArray());
    const QList<QJsonObject> records = recordsOf(history.out);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0]["action"].toString(), "load");
    QCOMPARE(records[1]["action"].toString(), "send");
    QCOMPARE(records[2]["action"].toString(), "verify");
    for (const QJsonObject& record : records) {
        QCOMPARE(record["version"].toInt(), 2);
        QCOMPARE(record["outcome"].toString(), "success");
        QCOMPARE(record["exit_status"].toInt(), 0);
        QCOMPARE(record["technician"].toString(), "Anna B");
        QCOMPARE(record["program"].toString(), "kestrix-cli");
        QCOMPARE(record["port"]["path"].toString(), device.path());
        QCOMPARE(record["site"].toString(), "St Mary's");
        QCOMPARE(record["unit"].toString(), "Ward 3");
    }
    // The load's image is the file it wrote, less its labels; the send's and
    // the verify's are the changed file, as the device now holds it.
    const QByteArray labels = "\r\nlabel,value\r\nsite,St Mary's\r\nunit,Ward 3\r\n";
    QVERIFY(loaded_.endsWith(labels));
    QCOMPARE(records[0]["image_sha256"].toString().toUtf8(),
             sha256Of(loaded_.chopped(labels.size())));
    QCOMPARE(records[0]["file"]["sha256"].toString().toUtf8(), sha256Of(loaded_));
    QCOMPARE(records[0]["records_received"].toInt(), 3);
    QCOMPARE(records[1]["image_sha256"].toString().toUtf8(),
             sha256Of(changed_.chopped(labels.size())));
    QCOMPARE(records[1]["file"]["sha256"].toString().toUtf8(), sha256Of(changed_));
    QCOMPARE(records[1]["records_sent"].toInt(), 3);
    QCOMPARE(records[1]["records_accepted"].toInt(), 3);
    QCOMPARE(records[1]["previous_image_sha256"], records[0]["image_sha256"]);
    QCOMPARE(records[2]["image_sha256"], records[1]["image_sha256"]);
    QVERIFY(records[0]["changes"].isNull());

    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"index":0,"field":"text","old":"Front door","new":"Back door"},
        {"index":5,"field":"rate","old":"medium","new":"fast"},
        {"index":309,"field":"capcode","old":"0000001","new":"0000002"}])")
                                    .array();
    QCOMPARE(records[1]["changes"].toArray(), expected);
    QCOMPARE(records[2]["changes"].toArray(), QJsonArray());
}

void CliHistoryTest::historyFiltersAndFormats() {
    const QString memory = state_->path() + "/memory.txt";
    QVERIFY(writeFile(memory, kMemory));
    SimulatedDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    visitSite(device);

    const CliRun table = run({"history"});
    QCOMPARE(table.exitCode, kSuccess);
    const QList<QByteArray> lines = table.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith("Time "));
    QVERIFY2(lines[2].contains("  send  ") && lines[2].contains("success (0)"),
             lines[2].constData());

    const CliRun csv = run({"history", "--csv", "--action", "send"});
    QCOMPARE(csv.exitCode, kSuccess);
    const QList<QByteArray> rows = csv.out.split('\n');
    QCOMPARE(csv.out.count("\r\n"), 2);
    QVERIFY(rows[0].startsWith("time (UTC),UTC offset,action,"));
    QVERIFY(rows[1].contains(",send,success,0,"));
    QVERIFY(rows[1].contains("index 0 text: \"\"Front door\"\" -> \"\"Back door\"\""));

    auto count = [this](const QStringList& filter) {
        const CliRun filtered = run(QStringList{"history", "--json"} + filter);
        return filtered.exitCode == kSuccess ? recordsOf(filtered.out).size() : -1;
    };
    QCOMPARE(count({"--action", "verify"}), 1);
    QCOMPARE(count({"--port", device.path()}), 3);
    QCOMPARE(count({"--port", "1"}), 0);
    QCOMPARE(count({"--since", "2000-01-01", "--until", "2199-12-31"}), 3);
    QCOMPARE(count({"--until", "2000-01-01T00:00Z"}), 0);
    QCOMPARE(count({"--unit", "ward"}), 3);
    QCOMPARE(count({"--unit", "Ward 4"}), 0);
}

// The report of the changed file after the visit: the three changes of the
// send and no others, the verify's result, the port of the last transfer,
// and the hash that the history holds for the image.
void CliHistoryTest::reportOfTheVisitListsItsChangesAndVerify() {
    const QString memory = state_->path() + "/memory.txt";
    QVERIFY(writeFile(memory, kMemory));
    SimulatedDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    visitSite(device);

    const QString pdf = state_->path() + "/report.pdf";
    const CliRun report = run({"report", "-i", state_->path() + "/changed.csv", "-o", pdf});
    QCOMPARE(report.exitCode, kSuccess);
    QCOMPARE(report.err, QByteArray());
    const QString text = simplifiedLines(pdfText(pdf));
    const qsizetype changesAt = text.indexOf("Changes made by the send of ");
    const qsizetype verifyAt = text.indexOf("\nVerification\n");
    QVERIFY2(changesAt >= 0 && verifyAt > changesAt, qPrintable(text));
    QStringList changes = text.mid(changesAt, verifyAt - changesAt).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(changes.takeFirst().count(" 20"), 1); // the heading, with the send's time
    QCOMPARE(changes, (QStringList{"Index Field Before After", "0 Text Front door Back door",
                                   "5 Rate medium fast",
                                   "309 Contact closure 8 Pager Capcode "
                                   "0000001 0000002"}));
    QVERIFY2(text.contains("Verification\nVerified 20") &&
                 text.contains(": passed, the unit held this table"),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("Port and adapter .*" +
                                              QRegularExpression::escape(device.path()))),
             qPrintable(text));
    QVERIFY(text.contains("Site St Mary's\nUnit Ward 3\nTechnician Anna B\n"));
    const QList<QJsonObject> records = recordsOf(run({"history", "--json"}).out);
    QCOMPARE(records.size(), 3); // a report adds no record
    QVERIFY(text.contains(records[2]["image_sha256"].toString()));
}

// A unit programmed by another tool holds index 7 with an ID and a capcode
// but no text. Its loaded file is sent with a capcode typed short (index 5)
// and an entry that showing gave a rate and nothing else (index 11): the
// send leaves 7 out and names it in its warning, its JSON object and its
// record. The report of the same file lists 7 as held but not sent, leaves
// 11 out, and carries the hash that the history records for the send.
void CliHistoryTest::aSendNamesWhatItLeftUnwrittenAndTheReportItsHash() {
    const QString memory = state_->path() + "/memory.txt";
    QVERIFY(writeFile(memory, kMemory + "entry 7 2 0012399 000001002 \"\"\n"));
    SimulatedDevice device({"--memory", memory});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QString file = state_->path() + "/unit.csv";
    QCOMPARE(run({"load", "--port", device.path(), "-o", file, "-q"}).exitCode, kSuccess);
    QByteArray table = readFile(file);
    QVERIFY2(
        QString::fromUtf8(table).contains(QRegularExpression("\r\n7,\\d+,0012399,,medium,0,0\r\n")),
        table.constData());
    QVERIFY(table.contains(",1234567,Kitchen,"));
    table.replace(",1234567,Kitchen,", ",12345,Kitchen,");
    table.replace("\r\n309,", "\r\n11,,,,medium,0,0\r\n309,");
    QVERIFY(writeFile(file, table));

    const CliRun send = run({"send", "--port", device.path(), "-i", file, "--json"});
    QCOMPARE(send.exitCode, kSuccess);
    const QByteArray unwritten =
        "the send did not write index 7, which the unit's last image held; the unit may "
        "still hold it";
    QVERIFY2(send.err.contains("kestrix-cli: warning: " + unwritten + "\n"), send.err.constData());
    QVERIFY(QJsonDocument::fromJson(send.out)["warnings"].toArray().contains(
        QString::fromUtf8(unwritten)));
    const QString pdf = state_->path() + "/report.pdf";
    const CliRun report = run({"report", "-i", file, "-o", pdf, "--json"});
    QCOMPARE(report.exitCode, kSuccess);

    const QList<QJsonObject> records = recordsOf(run({"history", "--json"}).out);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0]["unwritten"], QJsonValue()); // a load's
    QCOMPARE(records[1]["unwritten"].toArray(), QJsonArray{7});
    const QString sentHash = records[1]["image_sha256"].toString();
    QVERIFY(!sentHash.isEmpty());
    QCOMPARE(QJsonDocument::fromJson(report.out)["image_sha256"].toString(), sentHash);
    const QString text = simplifiedLines(pdfText(pdf));
    QVERIFY2(text.contains(sentHash), qPrintable(text));
    QVERIFY2(text.contains("Entries in use (3)\n"), qPrintable(text));
    QVERIFY2(text.contains("Held but not sent (1)\n"), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("\n7 \\d+ 0012399\n")), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression("\n11 ")), qPrintable(text));
}

void CliHistoryTest::twoCommandsAtOnceNeverMixTheirLines() {
    SimulatedDevice first;
    SimulatedDevice second;
    QVERIFY2(first.isRunning() && second.isRunning(), qPrintable(first.errorText()));
    QProcess a;
    QProcess b;
    for (QProcess* process : {&a, &b})
        process->setProcessEnvironment(environment_);
    a.start(KESTRIX_CLI_EXECUTABLE, {"load", "--port", first.path(), "-q"});
    b.start(KESTRIX_CLI_EXECUTABLE, {"load", "--port", second.path(), "-q"});
    QCOMPARE(finish(a).exitCode, kSuccess);
    QCOMPARE(finish(b).exitCode, kSuccess);
    const CliRun history = run({"history", "--json"});
    QCOMPARE(history.err, QByteArray());
    const QList<QJsonObject> records = recordsOf(history.out);
    QCOMPARE(records.size(), 2);
    QSet<QString> ports{records[0]["port"]["path"].toString(),
                        records[1]["port"]["path"].toString()};
    QCOMPARE(ports, (QSet<QString>{first.path(), second.path()}));
}

void CliHistoryTest::tornLastLineIsSkippedAndReportedOnce() {
    SimulatedDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    QCOMPARE(run({"load", "--port", device.path(), "-q"}).exitCode, kSuccess);
    const QByteArray whole = readFile(historyPath());
    // A write killed halfway left the start of a second record.
    QVERIFY(writeFile(historyPath(), whole + whole.left(whole.size() / 2)));

    const CliRun history = run({"history", "--json"});
    QCOMPARE(history.exitCode, kSuccess);
    QCOMPARE(recordsOf(history.out).size(), 1);
    QCOMPARE(history.err, "kestrix-cli: warning: " + historyPath().toUtf8() +
                              ": line 2, the last, is incomplete (a write was cut short) and is "
                              "skipped\n");

    // The next record stands on a line of its own after it.
    QCOMPARE(run({"load", "--port", device.path(), "-q"}).exitCode, kSuccess);
    const CliRun after = run({"history", "--json"});
    QCOMPARE(recordsOf(after.out).size(), 2);
    QCOMPARE(after.err.count('\n'), 1);
    QVERIFY(after.err.contains("line 2 holds no history record and is skipped"));
}

void CliHistoryTest::unwritableHistoryIsOnlyAWarning_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::addRow("the history is a folder") << false;
    QTest::addRow("a full disk") << true;
}

void CliHistoryTest::unwritableHistoryIsOnlyAWarning() {
    QFETCH(bool, fullDisk);
    SimulatedDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const QByteArray before(8192, 'x');
    if (fullDisk)
        QVERIFY(QDir().mkpath(state_->path() + "/kestrix") &&
                writeFile(historyPath(), before + "\n"));
    else
        QVERIFY(QDir().mkpath(historyPath()));

    // Files of this run cannot grow beyond 8 KB, as on a full disk.
    const QString limit = fullDisk ? "trap '' XFSZ; ulimit -f 8; " : "";
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start("bash", {"-c", limit + "exec \"$0\" \"$@\"", KESTRIX_CLI_EXECUTABLE, "load",
                           "--port", device.path()});
    const CliRun load = finish(process);
    QCOMPARE(load.exitCode, kSuccess);
    QVERIFY(load.out.startsWith("index,transmitter id,"));
    QVERIFY2(load.err.contains(
                 "kestrix-cli: warning: history not written: " + historyPath().toUtf8() + ": "),
             load.err.constData());
    if (fullDisk)
        QCOMPARE(readFile(historyPath()), before + "\n");
}

void CliHistoryTest::wrongOptionsAreUsageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("says");
    QTest::addRow("since no date")
        << QStringList{"history", "--since", "yesterday"} << QByteArray("--since takes a date");
    QTest::addRow("until no day") << QStringList{"history", "--until", "2026-02-30"}
                                  << QByteArray("--until takes a date");
    QTest::addRow("unknown action")
        << QStringList{"history", "--action", "erase"} << QByteArray("--action takes load, send");
    QTest::addRow("csv and json") << QStringList{"history", "--csv", "--json"}
                                  << QByteArray("--csv and --json cannot go together");
    QTest::addRow("a label with a line break")
        << QStringList{"load", "--port", "1", "--unit", "Ward\n3"}
        << QByteArray("load: --unit \"Ward\\x0a3\" holds the control character U+000A");
    QTest::addRow("an argument") << QStringList{"history", "today"}
                                 << QByteArray("unexpected argument: today");
}

void CliHistoryTest::wrongOptionsAreUsageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, says);
    const CliRun failed = run(arguments);
    QCOMPARE(failed.exitCode, kUsage);
    QVERIFY2(failed.err.contains(says), failed.err.constData());
}

// A time beyond the years of the system clock, which counts nanoseconds
// from 1970, is no time any record was written at: such a line is skipped
// with a warning like any damaged one, and never shown as another date.
void CliHistoryTest::timesNoClockCanGiveAreSkipped() {
    QVERIFY(QDir().mkpath(state_->path() + "/kestrix"));
    QVERIFY(writeFile(historyPath(), recordLine("2026-12-16T13:03:22.123Z", "Ward 3") +
                                         recordLine("9999-12-31T23:59:59.999Z", "Ward 4") +
                                         recordLine("1600-01-01T00:00:00.000Z", "Ward 5")));
    const CliRun table = run({"history"});
    QCOMPARE(table.exitCode, kSuccess);
    const QList<QByteArray> rows = table.out.trimmed().split('\n');
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[1].startsWith("2026-12-16 14:03:22 +01:00") && rows[1].contains("Ward 3"),
             rows[1].constData());
    const QByteArray warning = "kestrix-cli: warning: " + historyPath().toUtf8() + ": line ";
    QCOMPARE(table.err, warning + "2 holds no history record and is skipped\n" + warning +
                            "3 holds no history record and is skipped\n");
}

// A named pipe in the history's place waits for a writer that may never
// come, and /dev/zero never ends: neither is a history, and each is refused
// at once. The run is ended should it not end by itself.
void CliHistoryTest::pipesAndDevicesAreRefusedAtOnce_data() {
    QTest::addColumn<QString>("device");
    QTest::addRow("a named pipe without a writer") << QString();
    QTest::addRow("a link to /dev/zero") << "/dev/zero";
}

void CliHistoryTest::pipesAndDevicesAreRefusedAtOnce() {
    QFETCH(QString, device);
    QVERIFY(QDir().mkpath(state_->path() + "/kestrix"));
    if (device.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(historyPath()).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(device, historyPath()));
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start(KESTRIX_CLI_EXECUTABLE, {"history", "--json"});
    QVERIFY2(tool.waitForFinished(10000), "kestrix-cli history did not end");
    QCOMPARE(tool.exitCode(), kFileFailure);
    QCOMPARE(tool.readAllStandardError(),
             "kestrix-cli: " + historyPath().toUtf8() + ": is no regular file\n");
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
}

// A history of 64 GB (lines of 64 MiB of zero bytes, a sparse file that
// takes no disk) after one record: the record is printed as it is read, and
// SIGTERM ends the reading within a second, long before the history's end.
void CliHistoryTest::sigtermStopsTheReadingWithinASecond() {
    QVERIFY(QDir().mkpath(state_->path() + "/kestrix"));
    const QByteArray first = recordLine("2026-12-16T13:03:22.123Z", "Ward 3");
    QVERIFY(writeFile(historyPath(), first));
    const std::filesystem::path file = QFile::encodeName(historyPath()).toStdString();
    constexpr std::uintmax_t kLongLine = std::uintmax_t{64} << 20;
    for (int line = 0; line < 1000; ++line) {
        std::error_code error;
        std::filesystem::resize_file(file, std::filesystem::file_size(file) + kLongLine, error);
        QFile history(historyPath());
        QVERIFY(!error && history.open(QIODevice::Append) && history.write("\n") == 1);
    }

    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start(KESTRIX_CLI_EXECUTABLE, {"history", "--json"});
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.endsWith('\n') && waited.elapsed() < 10000 &&
           tool.state() != QProcess::NotRunning) {
        tool.waitForReadyRead(100);
        out += tool.readAllStandardOutput();
    }
    QCOMPARE(out, first);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(::kill(static_cast<pid_t>(tool.processId()), SIGTERM) == 0);
    QVERIFY2(tool.waitForFinished(10000), "kestrix-cli history did not stop");
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed) + " ms"));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 143);
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
    const QByteArray err = tool.readAllStandardError();
    QVERIFY2(err.endsWith("kestrix-cli: stopped by SIGTERM\n"), err.constData());
}

QTEST_GUILESS_MAIN(CliHistoryTest)
#include "tst_cli_history.moc"
