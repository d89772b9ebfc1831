// The commissioning report: which records of the history it takes for the
// unit (by labels, or by image) and what it makes of them; and its PDF, read
// back with pdftotext, pdfinfo and pdffonts: every entry's text and the hash
// on the pages, Windows-1252 characters as themselves, "page N of M" on each
// page, the paper, the fonts embedded, an empty table, names as long as
// they may be kept within the page.

#include "entry_fields.h"
#include "file_contents.h"
#include "image_record.h"
#include "pdf_reading.h"
#include "report_content.h"
#include "report_pdf.h"
#include "table_labels.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using kestrix::CommissioningReport;
using kestrix::DeviceImage;
using kestrix::HistoryChange;
using kestrix::HistoryRecord;
using kestrix::ReportNames;
using kestrix::ReportPaper;

namespace {

DeviceImage smallImage() {
    DeviceImage image;
    image.table.setText(0, "Front door");
    image.table.setRate(0, kestrix::kRateSlow);
    image.table.setTransmitterId(0, "1234567");
    image.table.setCapcode(0, "0012345");
    image.table.setText(301, "Pendant");
    image.table.setPendant(301, true);
    image.settings.faultHours = "12";
    return image;
}

// Every entry in use, each text unlike the others, with the Windows-1252
// characters beyond ASCII among them (bytes as the table holds them).
DeviceImage fullImage() {
    DeviceImage image;
    const char* const accents[] = {"\xE9", "\xDF", "\x80", "\x9C", "\xC5", "\xF1"};
    for (int index = 0; index < kestrix::TransmitterTable::kEntryCount; ++index) {
        image.table.setText(index, "Room " + std::to_string(index) + " office " +
                                       accents[index % std::size(accents)]);
        image.table.setRate(index, kestrix::kRateFast);
        image.table.setCapcode(index, std::to_string(1000000 + index));
        image.table.setTransmitterId(index, std::to_string(70000 + index));
    }
    return image;
}

// The UTF-8 text of an entry of fullImage().
QString fullImageText(int index) {
    const QString accents = QStringLiteral("\u00E9\u00DF\u20AC\u0153\u00C5\u00F1");
    return QStringLiteral("Room %1 office %2").arg(index).arg(accents[index % accents.size()]);
}

HistoryRecord record(const std::string& time, const std::string& action,
                     const std::string& imageHash, const std::string& unit = "Ward 3") {
    HistoryRecord record;
    record.time = time;
    record.utcOffset = "+00:00";
    record.action = action;
    record.outcome = "success";
    record.exitStatus = 0;
    record.site = unit.empty() ? "" : "St Mary's";
    record.unit = unit;
    record.portPath = "/dev/ttyUSB0";
    record.comNumber = 1;
    record.adapter = kestrix::HistoryAdapter{"0403", "6001", "A12"};
    record.imageSha256 = imageHash;
    return record;
}

QStringList rowTexts(const kestrix::ReportTable& table) {
    QStringList rows;
    for (const auto& row : table.rows) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromStdString(cell);
        rows << cells.join(" | ");
    }
    return rows;
}

} // namespace

class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }
    void theUnitsRecordsAreTaken_data();
    void theUnitsRecordsAreTaken();
    void entriesAndSettingsAreNamedByTheCatalogue();
    void everyEntryAndTheHashReachThePages();
    void thePaperIsChosen_data();
    void thePaperIsChosen();
    void anEmptyTableSaysSo();
    void entriesInUseAreThoseASendWrites();
    void longNamesStayOnThePage_data();
    void longNamesStayOnThePage();

private:
    QString writePdf(const CommissioningReport& report, ReportPaper paper, int* pages = nullptr) {
        const QString path = folder_.filePath(QString("report%1.pdf").arg(++written_));
        if (const auto problem = kestrix::writeReportPdf(report, paper, path.toStdString(), pages))
            qWarning("%s", problem->text().c_str());
        return path;
    }

    QTemporaryDir folder_;
    int written_ = 0;
};

// The records of the history that belong to the unit, by its labels when
// the report names a unit, else by the image; the last send's changes, and
// the last verify only when it came after that send.
void ReportTest::theUnitsRecordsAreTaken_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QList<int>>("records"); // of the history below, in order
    QTest::addColumn<QString>("verification");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("lastTransfer");

    // 0: load of Ward 3; 1: send to Ward 3 (the image) with a change; 2:
    // verify of Ward 3 that found it; 3: a verify of another unit; 4: a
    // verify of Ward 3 that found differences; 5: a send of the image to an
    // unlabelled unit, without a previous image; 6: a later send to Ward 3.
    const QStringList change{"0 | Text | Front | Front door"};
    QTest::newRow("nothing in the history")
        << "Ward 3" << QList<int>{} << "not verified" << QStringList{}
        << "No transfer of this unit in the history";
    QTest::newRow("a send and its verify")
        << "Ward 3" << QList<int>{0, 1, 2} << "Verified 2026-12-16 10:02:00 +00:00: passed"
        << change << "Com 1 /dev/ttyUSB0 usb:0403:6001:A12 (verify, 2026-12-16 10:02:00 +00:00)";
    QTest::newRow("another unit's verify is not this one's")
        << "Ward 3" << QList<int>{0, 1, 3} << "not verified" << change
        << "Com 1 /dev/ttyUSB0 usb:0403:6001:A12 (send, 2026-12-16 10:01:00 +00:00)";
    QTest::newRow("a verify before the last send does not count")
        << "Ward 3" << QList<int>{0, 1, 2, 6} << "not verified"
        << QStringList{"5 | Rate | medium | fast"}
        << "Com 1 /dev/ttyUSB0 usb:0403:6001:A12 (send, 2026-12-16 10:06:00 +00:00)";
    QTest::newRow("the last verify found differences")
        << "Ward 3" << QList<int>{1, 2, 4}
        << "Verified 2026-12-16 10:04:00 +00:00: the unit "
           "differed from its table (differs in 1 field)"
        << change << "Com 1 /dev/ttyUSB0 usb:0403:6001:A12 (verify, 2026-12-16 10:04:00 +00:00)";
    QTest::newRow("unlabelled: found by its image")
        << "" << QList<int>{0, 1, 3, 5} << "not verified" << QStringList{}
        << "Com 1 /dev/ttyUSB0 usb:0403:6001:A12 (send, 2026-12-16 10:05:00 +00:00)";
}

void ReportTest::theUnitsRecordsAreTaken() {
    QFETCH(QString, unit);
    QFETCH(QList<int>, records);
    QFETCH(QString, verification);
    QFETCH(QStringList, changes);
    QFETCH(QString, lastTransfer);

    const DeviceImage image = smallImage();
    // As the history records a send of the image.
    const std::string hash = kestrix::sentImageSha256(image);
    std::vector<HistoryRecord> history;
    history.push_back(record("2026-12-16T10:00:00.000Z", "load", "0ld"));
    history.push_back(record("2026-12-16T10:01:00.000Z", "send", hash));
    history.back().changes = std::vector<HistoryChange>{{0, "text", "Front", "Front door"}};
    history.push_back(record("2026-12-16T10:02:00.000Z", "verify", hash));
    history.push_back(record("2026-12-16T10:03:00.000Z", "verify", hash, "Ward 4"));
    history.push_back(record("2026-12-16T10:04:00.000Z", "verify", "0ther"));
    history.back().outcome = "data";
    history.back().exitStatus = 5;
    history.back().error = "differs in 1 field";
    history.push_back(record("2026-12-16T10:05:00.000Z", "send", hash, ""));
    history.push_back(record("2026-12-16T10:06:00.000Z", "send", hash));
    history.back().changes = std::vector<HistoryChange>{{5, "rate", "medium", "fast"}};
    std::vector<HistoryRecord> taken;
    for (const int index : records)
        taken.push_back(history[static_cast<std::size_t>(index)]);

    const ReportNames names{unit.isEmpty() ? "" : "St Mary's", unit.toStdString(), "Anna"};
    const CommissioningReport report =
        kestrix::commissioningReport(image, names, taken, "2026-12-18 09:00:00 +00:00");
    QVERIFY2(QString::fromStdString(report.verification).startsWith(verification),
             report.verification.c_str());
    QCOMPARE(rowTexts(report.changes), changes);
    QCOMPARE(QString::fromStdString(report.lastTransfer), lastTransfer);
    QCOMPARE(report.imageSha256, hash);
}

void ReportTest::entriesAndSettingsAreNamedByTheCatalogue() {
    const CommissioningReport report =
        kestrix::commissioningReport(smallImage(), {}, {}, "2026-12-18 09:00:00 +00:00");
    QCOMPARE(QString::fromStdString(report.entries.titles[1]), "Transmitter ID");
    QCOMPARE(rowTexts(report.entries),
             (QStringList{"0 | 1234567 | 0012345 | Front door | slow |  | ",
                          "301 XEP pendant |  |  | Pendant | none |  | yes"}));
    QCOMPARE(report.settings.rows.size(), kestrix::kSettingFields.size());
    QVERIFY(rowTexts(report.settings).first().startsWith("fault hours | 12 | "));
    QVERIFY(rowTexts(report.settings)[2].startsWith("level 2 | none | "));
    QCOMPARE(QString::fromStdString(report.changes.whenEmpty),
             "No send to this unit in the history.");
}

// All 310 entries take several pages: each page ends with its "page N of
// M", M is pdfinfo's page count, every entry's text and the hash are there,
// each Windows-1252 character as itself, and every font is embedded.
void ReportTest::everyEntryAndTheHashReachThePages() {
    const DeviceImage image = fullImage();
    const CommissioningReport report = kestrix::commissioningReport(
        image, {"Caf\u00E9 site", "Unit \u20AC", "J\u00FCrgen"}, {}, "2026-12-18 09:00:00 +00:00");
    int pages = 0;
    const QString pdf = writePdf(report, ReportPaper::A4, &pages);
    QCOMPARE(pdfPageCount(pdf), pages);
    QVERIFY2(pages > 2, qPrintable(pdfInfo(pdf)));
    for (int page = 1; page <= pages; ++page)
        QVERIFY2(pdfText(pdf, page, page).contains(QString("page %1 of %2").arg(page).arg(pages)),
                 qPrintable(QString::number(page)));

    const QString text = simplifiedLines(pdfText(pdf));
    for (int index = 0; index < kestrix::TransmitterTable::kEntryCount; ++index)
        QVERIFY2(text.contains(fullImageText(index)), qPrintable(fullImageText(index)));
    QVERIFY(text.contains("309 Contact closure 8"));
    QVERIFY(text.contains(QString::fromStdString(kestrix::sentImageSha256(image))));
    for (const char* name : {"Caf\u00E9 site", "Unit \u20AC", "J\u00FCrgen"})
        QVERIFY2(text.contains(QString::fromUtf8(name)), name);

    const QStringList fonts = pdfFonts(pdf).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts)
        QVERIFY2(font.split(' ', Qt::SkipEmptyParts).value(4) == "yes", qPrintable(font));
}

void ReportTest::thePaperIsChosen_data() {
    QTest::addColumn<ReportPaper>("paper");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("A4") << ReportPaper::A4 << "(A4)";
    QTest::newRow("Letter") << ReportPaper::Letter << "(letter)";
}

void ReportTest::thePaperIsChosen() {
    QFETCH(ReportPaper, paper);
    QFETCH(QString, pageSize);
    const QString pdf = writePdf(kestrix::commissioningReport(smallImage(), {}, {}, "now"), paper);
    const QString info = pdfInfo(pdf);
    QVERIFY2(
        info.contains(QRegularExpression("Page size:.*" + QRegularExpression::escape(pageSize))),
        qPrintable(info));
    QCOMPARE(pdfPageCount(pdf), 1);
}

void ReportTest::anEmptyTableSaysSo() {
    const QString pdf =
        writePdf(kestrix::commissioningReport(DeviceImage{}, {}, {}, "now"), ReportPaper::A4);
    const QString text = simplifiedLines(pdfText(pdf));
    QVERIFY2(text.contains("Entries in use (0)\nThe table is empty: no entry is in use."),
             qPrintable(text));
    QVERIFY(text.contains("not verified"));
    QVERIFY(text.contains("page 1 of 1"));
    QVERIFY(text.contains(QString::fromStdString(kestrix::sentImageSha256(DeviceImage{}))));
    QVERIFY(!text.contains("Held but not sent"));
}

// Showing an entry gives it a rate: entries with a rate and nothing else are
// not in use, and leave the hash as it was; an entry with an ID and a
// capcode but no text stands in its own list; a disabled entry without a
// text is written, so it is in use.
void ReportTest::entriesInUseAreThoseASendWrites() {
    DeviceImage image = smallImage();
    const std::string hashBefore = kestrix::commissioningReport(image, {}, {}, "now").imageSha256;
    for (const int looked : {11, 12, 13})
        image.table.setRate(looked, kestrix::kRateMedium);
    image.table.setTransmitterId(12, "4711");
    image.table.setCapcode(12, "0012399");
    image.table.setDisabled(20, true);

    const CommissioningReport report = kestrix::commissioningReport(image, {}, {}, "now");
    QCOMPARE(rowTexts(report.entries),
             (QStringList{"0 | 1234567 | 0012345 | Front door | slow |  | ",
                          "20 |  |  |  | none | yes | ",
                          "301 XEP pendant |  |  | Pendant | none |  | yes"}));
    QCOMPARE(rowTexts(report.held), QStringList{"12 | 4711 | 0012399"});
    QCOMPARE(QString::fromStdString(report.held.titles[1]), "Transmitter ID");
    image.table.setDisabled(20, false);
    QCOMPARE(kestrix::commissioningReport(image, {}, {}, "now").imageSha256, hashBefore);

    const QString text = simplifiedLines(pdfText(writePdf(report, ReportPaper::A4)));
    QVERIFY2(text.contains("Entries in use (3)"), qPrintable(text));
    QVERIFY2(text.contains("Held but not sent (1)"), qPrintable(text));
    QVERIFY(text.contains("12 4711 0012399"));
}

void ReportTest::longNamesStayOnThePage_data() {
    QTest::addColumn<ReportPaper>("paper");
    QTest::newRow("A4") << ReportPaper::A4;
    QTest::newRow("Letter") << ReportPaper::Letter;
}

// The site, the unit and the technician as long as a label may be, each of
// the widest letter and without a blank: every word stands within the
// page's margins, on either paper, and every letter of the names is on the
// pages (in the facts and under the signature line).
void ReportTest::longNamesStayOnThePage() {
    QFETCH(ReportPaper, paper);
    constexpr double kMarginPoints = 48; // the report's margins, each side
    const std::string longest(kestrix::kLabelLength, 'W');
    HistoryRecord sent = record("2026-12-16T10:01:00.000Z", "send", "0ld", longest);
    sent.site = longest;
    const CommissioningReport report = kestrix::commissioningReport(
        smallImage(), {longest, longest, longest}, {sent}, "2026-12-18 09:00:00 +00:00");
    const QString pdf = writePdf(report, paper);

    const QList<PdfWord> words = pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    qsizetype letters = 0;
    for (const PdfWord& word : words) {
        QVERIFY2(word.xMin >= kMarginPoints - 1 && word.xMax <= word.pageWidth - kMarginPoints + 1,
                 qPrintable(QString("%1 from %2 to %3 pt on a page %4 pt wide")
                                .arg(word.text)
                                .arg(word.xMin)
                                .arg(word.xMax)
                                .arg(word.pageWidth)));
        if (!word.text.isEmpty() && word.text.count('W') == word.text.size())
            letters += word.text.size();
    }
    QCOMPARE(letters, 4 * qsizetype(kestrix::kLabelLength));
}

QTEST_MAIN(ReportTest)
#include "tst_report.moc"
