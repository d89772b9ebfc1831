// kestrix-cli report as a process: the PDF of a table file with its labels,
// Windows-1252 characters and the hash, on A4 or Letter; an empty table; the
// JSON object; an output that cannot be written refused before anything is
// read (status 6); wrong command lines (status 2).

#include "cli_run.h"
#include "file_contents.h"
#include "pdf_reading.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kTableFile =
    "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
    "0,1234567,0012345,Caf\xC3\xA9 Stra\xC3\x9F\x65 \xE2\x82\xAC,slow,0,0\r\n"
    "12,70000,0012346,\"Kitchen, \"\"back\"\"\",fast,1,0\r\n"
    "\r\n"
    "setting,value\r\n"
    "fault hours,12\r\n"
    "level 1,1234567\r\n"
    "level 2,\r\n"
    "version 2.4,0\r\n";
// What a load of a unit that was sent kTableFile writes: the disabled entry
// comes back with rate digit 0, so its rate reads none.
const QByteArray kSentTableFile =
    "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
    "0,1234567,0012345,Caf\xC3\xA9 Stra\xC3\x9F\x65 \xE2\x82\xAC,slow,0,0\r\n"
    "12,70000,0012346,\"Kitchen, \"\"back\"\"\",none,1,0\r\n"
    "\r\n"
    "setting,value\r\n"
    "fault hours,12\r\n"
    "level 1,1234567\r\n"
    "level 2,\r\n"
    "version 2.4,0\r\n";
const QByteArray kEmptyTableFile = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                                   "\r\n"
                                   "setting,value\r\n"
                                   "fault hours,0\r\n"
                                   "level 1,\r\n"
                                   "level 2,\r\n"
                                   "version 2.4,0\r\n";

} // namespace

class CliReportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theReportHoldsTheTable();
    void anEmptyTableSaysSo();
    void anUnwritableOutputIsRefusedFirst_data();
    void anUnwritableOutputIsRefusedFirst();
    void wrongCommandLinesAreUsageErrors_data();
    void wrongCommandLinesAreUsageErrors();

private:
    CliRun run(const QStringList& arguments) { return runCli(arguments, environment_); }
    QString path(const QString& name) const { return folder_->filePath(name); }

    std::unique_ptr<QTemporaryDir> folder_;
    QProcessEnvironment environment_;
};

void CliReportTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("XDG_STATE_HOME", path("state"));
    environment_.insert("KESTRIX_TECHNICIAN", "Anna B");
    QVERIFY(writeFile(path("table.csv"), kTableFile));
    QVERIFY(writeFile(path("empty.csv"), kEmptyTableFile));
}

// The names given, the technician of the environment, each entry's text
// with its Windows-1252 characters, the settings, and the hash of what a
// send of the file leaves in the unit (the table file that a load of it
// then writes): in the PDF and the JSON object.
void CliReportTest::theReportHoldsTheTable() {
    const CliRun report = run({"report", "-i", path("table.csv"), "-o", path("r.pdf"), "--site",
                               "H\u00F4pital", "--unit", "Ward 3", "--paper", "letter", "--json"});
    QCOMPARE(report.exitCode, kSuccess);
    QCOMPARE(report.err, QByteArray());
    const QJsonObject json = QJsonDocument::fromJson(report.out).object();
    const QString hash =
        QCryptographicHash::hash(kSentTableFile, QCryptographicHash::Sha256).toHex();
    QCOMPARE(json["command"].toString(), "report");
    QCOMPARE(json["outcome"].toString(), "success");
    QCOMPARE(json["image_sha256"].toString(), hash);
    QCOMPARE(json["pages"].toInt(), 1);
    QCOMPARE(pdfPageCount(path("r.pdf")), 1);
    QVERIFY(pdfInfo(path("r.pdf")).contains("(letter)"));

    const QString text = simplifiedLines(pdfText(path("r.pdf")));
    for (const QString& expected :
         {QString("Site H\u00F4pital\nUnit Ward 3\nTechnician Anna B\n"),
          QString("0 1234567 0012345 Caf\u00E9 Stra\u00DFe \u20AC slow"),
          QString("12 70000 0012346 Kitchen, \"back\" fast yes"), QString("fault hours 12 "),
          QString("Kestrix version 3."), QString("not verified"), hash,
          QString("Technician: Anna B (name, signature, date)"), QString("page 1 of 1")})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n--- in ---\n" + text));
}

void CliReportTest::anEmptyTableSaysSo() {
    const CliRun report = run({"report", "-i", path("empty.csv"), "-o", path("r.pdf"), "-q"});
    QCOMPARE(report.exitCode, kSuccess);
    const QString text = simplifiedLines(pdfText(path("r.pdf")));
    QVERIFY2(text.contains("The table is empty: no entry is in use."), qPrintable(text));
    QVERIFY(pdfInfo(path("r.pdf")).contains("(A4)"));
}

// The output is checked before the table file is read: a missing table file
// is not what is reported, and nothing is written.
void CliReportTest::anUnwritableOutputIsRefusedFirst_data() {
    QTest::addColumn<QString>("output");
    QTest::newRow("missing folder") << "missing/r.pdf";
    QTest::newRow("a folder") << "state";
    QTest::newRow("a device") << "/dev/null";
}

void CliReportTest::anUnwritableOutputIsRefusedFirst() {
    QFETCH(QString, output);
    QVERIFY(QDir().mkpath(path("state")));
    const QString target = output.startsWith('/') ? output : path(output);
    const CliRun report = run({"report", "-i", path("no such table.csv"), "-o", target, "--json"});
    QCOMPARE(report.exitCode, kFileFailure);
    QVERIFY2(report.err.contains("kestrix-cli: cannot write ") &&
                 !report.err.contains("no such table"),
             report.err.constData());
    QCOMPARE(QJsonDocument::fromJson(report.out).object()["outcome"].toString(), "file");
    QVERIFY(!QFileInfo::exists(path("missing")));
}

void CliReportTest::wrongCommandLinesAreUsageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no -o") << QStringList{"-i", "table.csv"} << "-o FILE is missing";
    QTest::newRow("-o -") << QStringList{"-i", "table.csv", "-o", "-"}
                          << "report: a PDF is not written to standard output (-o -); give -o FILE";
    QTest::newRow("no -i") << QStringList{"-o", "r.pdf"} << "-i FILE is missing";
    QTest::newRow("paper") << QStringList{"-i", "table.csv", "-o", "r.pdf", "--paper", "a5"}
                           << "--paper takes a4 or letter, not 'a5'";
    QTest::newRow("technician") << QStringList{"-i",    "table.csv",    "-o",
                                               "r.pdf", "--technician", QString(81, 'x')}
                                << "--technician ";
    QTest::newRow("site the report cannot print")
        << QStringList{"-i",    "table.csv", "-o",
                       "r.pdf", "--site",    QString::fromUtf8("Ward \U0001F3E5")}
        << QString::fromUtf8("report: --site \"Ward \U0001F3E5\" holds U+1F3E5 \"\U0001F3E5\" "
                             "(character 6), which a label cannot hold");
}

void CliReportTest::wrongCommandLinesAreUsageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    for (QString& argument : arguments)
        if (argument.endsWith(".csv") || argument.endsWith(".pdf"))
            argument = path(argument);
    const CliRun report = run(QStringList{"report"} + arguments);
    QCOMPARE(report.exitCode, kUsage);
    QVERIFY2(report.err.contains(message.toUtf8()), report.err.constData());
    QVERIFY(!QFileInfo::exists(path("r.pdf")));
}

QTEST_GUILESS_MAIN(CliReportTest)
#include "tst_cli_report.moc"
