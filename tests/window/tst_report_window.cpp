// Save report as PDF... in the grid of all entries, driven offscreen: the
// dialog starts with the technician of the environment, and the report it
// writes is the one the report library (and so kestrix-cli report) makes of
// the same table and names; cancelling writes nothing; a file that cannot
// be written is reported and leaves nothing behind; the file dialog suggests
// the report's name, in the documents folder or that of the last report.

#include "entry_grid_window.h"
#include "file_contents.h"
#include "modal_box_catcher.h"
#include "pdf_reading.h"
#include "report_content.h"
#include "report_dialog.h"
#include "report_pdf.h"
#include "table_file.h"
#include "tform1.h"
#include "window_controls.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using kestrix::DeviceImage;

namespace {

DeviceImage windowImage() {
    DeviceImage image;
    image.table.setText(0, "Caf\xE9 \x80 door");
    image.table.setRate(0, kestrix::kRateSlow);
    image.table.setCapcode(0, "0012345");
    image.table.setText(305, "Stra\xDF\x65");
    image.table.setRate(305, kestrix::kRateFast);
    image.settings.faultHours = "12";
    return image;
}

// The text of a report without its date line, which tells when it was made.
QString textWithoutDate(const QString& pdf) {
    QStringList lines = simplifiedLines(pdfText(pdf)).split('\n');
    lines.removeIf([](const QString& line) { return line.startsWith("Date and time "); });
    return lines.join('\n');
}

// Clicks Save report as PDF... in grid, a grid of a window that asks with the
// file dialog itself, and answers the dialogs: the report's site and unit,
// then what the file dialog suggests goes into suggested and typed is its
// answer (a cancel when empty). Any other box is closed. False when the file
// dialog never opened.
bool saveThroughFileDialog(QWidget& grid, const QString& site, const QString& unit,
                           const QString& typed, QString& suggested) {
    constexpr int kLooks = 500; // 5 s in looks 10 ms apart
    bool fileDialogOpened = false;
    int looks = 0;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (auto* dialog = qobject_cast<kestrix::ReportDialog*>(modal)) {
            control<QLineEdit>(*dialog, "ReportSite")->setText(site);
            control<QLineEdit>(*dialog, "ReportUnit")->setText(unit);
            dialog->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            look.stop();
            fileDialogOpened = true;
            suggested = files->selectedFiles().value(0);
            if (typed.isEmpty()) {
                files->reject();
                return;
            }
            files->selectFile(typed);
            modal->accept(); // the file dialog's own accept(), which takes the name typed
        } else if (modal || ++looks > kLooks) {
            look.stop();
            if (modal)
                modal->reject();
        }
    });
    look.start();
    QTest::mouseClick(control(grid, "Reportbut"), Qt::LeftButton);
    return fileDialogOpened;
}

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theReportIsTheLibrarysOfTheTable();
    void cancellingWritesNothing();
    void anUnwritableFileIsReported();
    void theFileDialogSuggestsTheNameAndKeepsTheFolder();

private:
    // Clicks Save report as PDF... and runs answer on the dialog once it is
    // open; false when none opened.
    bool saveReport(const std::function<void(kestrix::ReportDialog&)>& answer);

    QTemporaryDir folder_;
    TForm1 form_;
    kestrix::EntryGridWindow* grid_ = nullptr;
    QString answer_;
    bool asked_ = false;
};

void ReportWindowTest::initTestCase() {
    QVERIFY(folder_.isValid());
    // A history of this test's own, empty, and a technician named; a home
    // and settings of its own, for the documents folder and the window's
    // settings.
    qputenv("XDG_STATE_HOME", folder_.filePath("state").toUtf8());
    qputenv("XDG_CONFIG_HOME", folder_.filePath("config").toUtf8());
    qputenv("HOME", folder_.filePath("home").toUtf8());
    qputenv("KESTRIX_TECHNICIAN", "J\u00FCrgen");
    const QString table = folder_.filePath("table.csv");
    QVERIFY(writeFile(table, QByteArray::fromStdString(kestrix::writeTableFile(windowImage()))));
    form_.setTableFileChooser([this](QWidget*, TForm1::TableFileAction action) {
        asked_ = true;
        return action == TForm1::TableFileAction::Report ? answer_ : QString();
    });
    QVERIFY(showActive(form_));
    QVERIFY(form_.openTableFile(table));
    QTest::mouseClick(control(form_, "Tablebut"), Qt::LeftButton);
    grid_ = form_.entryGrid();
    QVERIFY(grid_);
}

bool ReportWindowTest::saveReport(const std::function<void(kestrix::ReportDialog&)>& answer) {
    bool opened = false;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<kestrix::ReportDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        answer(*dialog);
    });
    look.start(0);
    asked_ = false;
    QTest::mouseClick(control(*grid_, "Reportbut"), Qt::LeftButton);
    return opened;
}

void ReportWindowTest::theReportIsTheLibrarysOfTheTable() {
    answer_ = folder_.filePath("window report.pdf");
    QString technician;
    QVERIFY(saveReport([&technician](kestrix::ReportDialog& dialog) {
        technician = control<QLineEdit>(dialog, "ReportTechnician")->text();
        control<QLineEdit>(dialog, "ReportSite")->setText("H\u00F4pital");
        control<QLineEdit>(dialog, "ReportUnit")->setText("Ward 3");
        control<QComboBox>(dialog, "ReportPaper")->setCurrentText("Letter");
        dialog.accept();
    }));
    QCOMPARE(technician, QString("J\u00FCrgen"));
    const QString written = answer_;
    QVERIFY(QFileInfo::exists(written));
    QVERIFY(pdfInfo(written).contains("(letter)"));

    const QString expected = folder_.filePath("expected.pdf");
    const kestrix::CommissioningReport report = kestrix::commissioningReport(
        windowImage(), {"H\u00F4pital", "Ward 3", "J\u00FCrgen"}, {}, kestrix::reportTimeNow());
    QVERIFY(!kestrix::writeReportPdf(report, kestrix::ReportPaper::Letter, expected.toStdString()));
    const QString text = textWithoutDate(written);
    QCOMPARE(text, textWithoutDate(expected));
    QVERIFY2(text.contains("0 0012345 Caf\u00E9 \u20AC door slow") &&
                 text.contains("305 Contact closure 4 Stra\u00DFe fast") &&
                 text.contains("Site H\u00F4pital\nUnit Ward 3\nTechnician J\u00FCrgen"),
             qPrintable(text));
}

void ReportWindowTest::cancellingWritesNothing() {
    answer_ = folder_.filePath("cancelled.pdf");
    QVERIFY(saveReport([](kestrix::ReportDialog& dialog) { dialog.reject(); }));
    QVERIFY(!asked_);
    QVERIFY(!QFileInfo::exists(answer_));
}

void ReportWindowTest::anUnwritableFileIsReported() {
    answer_ = folder_.filePath("missing/report.pdf");
    const ModalBoxCatcher boxes;
    QVERIFY(saveReport([](kestrix::ReportDialog& dialog) { dialog.accept(); }));
    QVERIFY(QTest::qWaitFor([&boxes] { return !boxes.boxes().isEmpty(); }, 5000));
    QVERIFY2(boxes.boxes().first().text.startsWith("The report was not written.\n"),
             qPrintable(boxes.boxes().first().text));
    QVERIFY(!QFileInfo::exists(folder_.filePath("missing")));
}

// The file dialog starts in the documents folder with the name "SITE UNIT
// DATE.pdf" made safe (a '/' in a label never makes a folder, an 'ô' stays),
// then in the folder of the last report written, and in the documents folder
// again once that folder is gone.
void ReportWindowTest::theFileDialogSuggestsTheNameAndKeepsTheFolder() {
    const QString documents = folder_.filePath("home/Documents");
    const QString visits = folder_.filePath("site visits");
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(QDir().mkpath(visits));
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    // No report written yet: the reports of the tests above went into
    // folder_ through their chooser, and that folder was kept.
    QVERIFY(QFile::remove(folder_.filePath("config/kestrix/window/report-folder")));
    TForm1 form; // with the file dialogs
    QVERIFY(showActive(form));
    QTest::mouseClick(control(form, "Tablebut"), Qt::LeftButton);
    QVERIFY(form.entryGrid());
    QWidget& grid = *form.entryGrid();
    QString suggested;

    QVERIFY(saveThroughFileDialog(grid, "St Mary's", "Ward 3/4", visits + "/first.pdf", suggested));
    QCOMPARE(suggested, documents + "/St_Mary_s_Ward_3_4_" + date + ".pdf");
    QVERIFY(QFileInfo::exists(visits + "/first.pdf"));

    QVERIFY(saveThroughFileDialog(grid, "", "Theatre", QString(), suggested));
    QCOMPARE(suggested, visits + "/Theatre_" + date + ".pdf");

    QVERIFY(QDir(visits).removeRecursively());
    QVERIFY(saveThroughFileDialog(grid, "H\u00F4pital", "", QString(), suggested));
    QCOMPARE(suggested, documents + "/H\u00F4pital_" + date + ".pdf");
}

QTEST_MAIN(ReportWindowTest)
#include "tst_report_window.moc"
