// The programming history from the window: a site visit's load, send and
// verify against the simulator's device logic on an in-process line, opens
// and saves with their labels, a label refused by the labels' rule, a
// history that cannot be written, and the History window's filters and
// changes.

#include "compare_dialog.h"
#include "device_on_com1.h"
#include "entry_grid_window.h"
#include "history_json.h"
#include "history_log.h"
#include "history_model.h"
#include "history_window.h"
#include "memory_file_in_folder.h"
#include "modal_box_catcher.h"
#include "open_failure_findings.h"
#include "report_content.h"
#include "sha256.h"
#include "table_file.h"
#include "verdict_catcher.h"
#include "window_controls.h"
#include "window_in_language.h"
#include "window_on_device.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

#include <cerrno>
#include <fstream>
#include <set>

using kestrix::HistoryRecord;
using kestrix::testing::writeMemoryFile;

namespace {

const QByteArray kMemory = "fault 12\n"
                           "level1 1234567\n"
                           "level2 0000000\n"
                           "entry 0 1 0012345 001017112 \"Front door\"\n"
                           "entry 4 2 0012346 001017113 \"Kitchen\"\n"
                           "entry 7 6 7654321 000000042 \"Lounge\"\n"
                           "entry 9 1 0012349 001017119 \"Bedroom\"\n";

QString historyPath() {
    return qEnvironmentVariable("XDG_STATE_HOME") + "/kestrix/history.jsonl";
}

std::vector<HistoryRecord> historyRecords() {
    std::vector<HistoryRecord> records;
    for (const auto& entry : kestrix::readHistory(historyPath().toStdString(), {}).entries)
        records.push_back(entry.record);
    return records;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string sha256Of(const QByteArray& bytes) {
    return kestrix::sha256Hex(std::string_view(bytes.constData(), bytes.size()));
}

int textColumn(const QAbstractItemModel& model) {
    for (int column = 0; column < model.columnCount(); ++column)
        if (model.headerData(column, Qt::Horizontal).toString() == "Text")
            return column;
    return -1;
}

// Types text into a line edit and leaves it, as the user does.
void typeInto(QWidget* parent, const char* name, const QString& text) {
    auto* field = parent->findChild<QLineEdit*>(name);
    QVERIFY(field);
    field->setText(text);
    emit field->editingFinished();
}

HistoryRecord record(const char* time, const char* action, const char* unit,
                     std::vector<kestrix::HistoryChange> changes) {
    HistoryRecord record;
    record.time = time;
    record.utcOffset = "+00:00";
    record.action = action;
    record.outcome = "success";
    record.program = "kestrix";
    record.unit = unit;
    record.comNumber = 1;
    record.changes = std::move(changes);
    return record;
}

// Whether an empty line edit shows its hint whole: inside its frame it looks
// as a field of the same font with room for far more does, where no part of
// the hint is left out for an ellipsis.
bool showsHintWhole(QLineEdit& field) {
    constexpr int kRoom = 200;
    constexpr int kFrame = 4; // wider than any style's frame and focus line
    QLineEdit wide;
    wide.setFont(field.font());
    wide.setPlaceholderText(field.placeholderText());
    wide.resize(field.width() + kRoom, field.height());
    const QRect inside(kFrame, kFrame, field.width() - 2 * kFrame, field.height() - 2 * kFrame);
    const auto picture = [&inside](QWidget& widget) {
        return widget.grab().toImage().copy(inside).convertToFormat(QImage::Format_RGB32);
    };
    return picture(field) == picture(wide);
}

// The records of a day on site: a send through a USB adapter whose port path
// is long, a verify that found differences, an open refused.
void writeDayOnSite() {
    QDir().mkpath(QFileInfo(historyPath()).path());
    HistoryRecord send = record("2026-12-18T11:05:57.000Z", "send", "Ward 3", {});
    send.site = "St Mary's Hospital";
    send.status = "Done Sending to Device ";
    send.account = "anna";
    send.technician = "Anna Bergström";
    send.portPath = "/home/anna/.config/kestrix/ports/kestrix-com1-ftdi-adapter-on-the-bench";
    send.recordsSent = 310;
    send.recordsAccepted = 310;
    HistoryRecord verify = send;
    verify.time = "2026-12-18T11:07:12.000Z";
    verify.action = "verify";
    verify.outcome = "data";
    verify.status = "Device differs: 2 entries ";
    verify.recordsSent.reset();
    verify.recordsAccepted.reset();
    verify.recordsReceived = 310;
    HistoryRecord open = record("2026-12-18T11:09:00.000Z", "open", "Ward 3", {});
    open.outcome = "file";
    open.status = open.error = "ward3.csv was not opened: line 2: the rate \"sometimes\" is "
                               "neither slow, medium, fast, none nor a rate code";
    std::ofstream history(historyPath().toStdString(), std::ios::binary);
    for (const HistoryRecord& each : {send, verify, open})
        history << kestrix::historyRecordLine(each) << "\n";
}

} // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        memory_ = writeMemoryFile(memoryFolder_, kMemory);
        QVERIFY(!memory_.isEmpty());
    }

    // Load; three texts changed in the grid, with the site, unit and
    // technician; send; verify. Each adds its record: the load's image hash is
    // that of the backup (a table file without labels hashes as its image),
    // the send's and the verify's are the device's new image, and the send
    // lists the three changed entries and nothing else.
    void aSiteVisitIsRecorded() {
        WindowOnDevice rig({"--memory", memory_});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        ModalBoxCatcher boxes;

        QVERIFY(runTransfer(window, "Loadbut"));
        QTest::mouseClick(window.findChild<QWidget*>("Tablebut"), Qt::LeftButton);
        kestrix::EntryGridWindow* grid = window.entryGrid();
        QVERIFY(grid);
        typeInto(grid, "SiteTxt", "St Mary's");
        typeInto(grid, "UnitTxt", "Ward 3");
        typeInto(grid, "TechnicianTxt", "Anna B");
        QAbstractItemModel* cells = grid->findChild<QTableView*>("EntryTable")->model();
        const int text = textColumn(*cells);
        QVERIFY(text > 0);
        for (const auto& [row, value] :
             {std::pair{0, "Back door"}, std::pair{4, "Larder"}, std::pair{12, "Garage"}})
            QVERIFY(cells->setData(cells->index(row, text), QString(value)));
        QVERIFY(window.document().hasUnsavedChanges());
        QVERIFY(runTransfer(window, "Sendbut"));
        QCOMPARE(statusText(window), QString("Done Sending to Device "));
        QVERIFY(boxes.boxes().isEmpty());
        VerdictCatcher verdict;
        QVERIFY(runTransfer(window, "Verifybut"));
        QCOMPARE(statusText(window), QString("Device matches the window "));

        const std::vector<HistoryRecord> records = historyRecords();
        QCOMPARE(records.size(), std::size_t{3});
        const HistoryRecord& load = records[0];
        const HistoryRecord& send = records[1];
        const HistoryRecord& verify = records[2];
        QCOMPARE(load.action, std::string("load"));
        QCOMPARE(send.action, std::string("send"));
        QCOMPARE(verify.action, std::string("verify"));
        const QDir backups(qEnvironmentVariable("XDG_DATA_HOME") + "/kestrix/backups");
        const QStringList backupFiles = backups.entryList(QDir::Files);
        QCOMPARE(backupFiles.size(), 1);
        QCOMPARE(load.imageSha256, sha256Of(fileBytes(backups.filePath(backupFiles.front()))));
        QCOMPARE(load.recordsReceived, std::optional<std::int64_t>(4));
        QCOMPARE(load.status, std::string("Data received from Device "));
        QVERIFY(!load.changes); // the unit's first image
        QVERIFY(!send.imageSha256.empty());
        QVERIFY(send.imageSha256 != load.imageSha256);
        QCOMPARE(verify.imageSha256, send.imageSha256);
        QCOMPARE(send.status, std::string("Done Sending to Device "));
        QCOMPARE(send.outcome, std::string("success"));
        QCOMPARE(send.recordsSent, std::optional<std::int64_t>(5));
        QCOMPARE(send.recordsAccepted, std::optional<std::int64_t>(5));
        QCOMPARE(verify.status, std::string("Device matches the window "));
        for (const HistoryRecord& each : records) {
            QCOMPARE(each.program, std::string("kestrix"));
            QCOMPARE(each.comNumber, std::optional<int>(1));
            QVERIFY(!each.portPath.empty());
        }
        QCOMPARE(send.site, std::string("St Mary's"));
        QCOMPARE(send.unit, std::string("Ward 3"));
        QCOMPARE(send.technician, std::string("Anna B"));
        // Labelled only since the load, the unit is found by its port.
        QCOMPARE(send.previousImageSha256, load.imageSha256);
        QVERIFY(send.changes);
        std::set<int> changed;
        for (const kestrix::HistoryChange& change : *send.changes) {
            QVERIFY2(change.field == "text" || change.index == 12, change.field.c_str());
            changed.insert(change.index.value_or(-1));
        }
        QCOMPARE(changed, (std::set<int>{0, 4, 12}));
        QVERIFY(verify.changes && verify.changes->empty()); // the device holds what was sent
        QVERIFY(window.findChild<QLabel*>("HistoryWarning")->isHidden());
    }

    // A save writes the labels into the file and records its hash; opening
    // the file brings them back, and an older file without labels still
    // opens, with none.
    void opensAndSavesAreRecordedWithTheirLabels() {
        QTemporaryDir files;
        const QString path = files.filePath("ward3.csv");
        TForm1 window;
        QTest::mouseClick(window.findChild<QWidget*>("Tablebut"), Qt::LeftButton);
        typeInto(window.entryGrid(), "SiteTxt", "St Mary's");
        typeInto(window.entryGrid(), "UnitTxt", "Ward 3");
        QVERIFY(window.document().hasUnsavedChanges());
        window.document().setEntryField(3, kestrix::kTextField, "Porch");
        QVERIFY(window.saveTableFile(path));
        QVERIFY(window.document().undo()); // the text
        QVERIFY(window.document().undo()); // the unit
        QVERIFY(window.document().undo()); // the site
        QCOMPARE(window.document().labels(), kestrix::TableLabels{});

        QVERIFY(window.openTableFile(path));
        QCOMPARE(window.document().labels(), (kestrix::TableLabels{"St Mary's", "Ward 3"}));
        QCOMPARE(window.entryGrid()->findChild<QLineEdit*>("UnitTxt")->text(), QString("Ward 3"));
        const QString older = files.filePath("older.csv");
        QFile olderFile(older);
        QVERIFY(olderFile.open(QIODevice::WriteOnly));
        olderFile.write(kestrix::writeTableFile(window.document().image()).c_str());
        olderFile.close();
        QVERIFY(window.openTableFile(older));
        QCOMPARE(window.document().labels(), kestrix::TableLabels{});

        const std::vector<HistoryRecord> records = historyRecords();
        QCOMPARE(records.size(), std::size_t{3});
        QCOMPARE(records[0].action, std::string("save"));
        QCOMPARE(records[0].fileSha256, sha256Of(fileBytes(path)));
        QCOMPARE(records[0].filePath, path.toStdString());
        QCOMPARE(records[0].unit, std::string("Ward 3"));
        QCOMPARE(records[1].action, std::string("open"));
        QCOMPARE(records[1].unit, std::string("Ward 3"));
        QCOMPARE(records[1].imageSha256, records[0].imageSha256);
        QCOMPARE(records[2].fileSha256, sha256Of(fileBytes(older)));
        QCOMPARE(records[2].unit, std::string());
        QVERIFY(records[0].portPath.empty());
    }

    // A label with a character that Windows-1252 lacks, which the report
    // could not print, is refused as a table file refuses it: a warning names
    // the character, and the field and the table keep the label they had.
    void aLabelWithoutWindows1252IsRefused() {
        TForm1 window;
        QTest::mouseClick(window.findChild<QWidget*>("Tablebut"), Qt::LeftButton);
        typeInto(window.entryGrid(), "UnitTxt", "Ward 3");
        ModalBoxCatcher boxes;
        typeInto(window.entryGrid(), "UnitTxt", QString::fromUtf8("Ward 3 \U0001F3E5"));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.boxes().front().text.startsWith(
                     QString::fromUtf8("The unit label \"Ward 3 \U0001F3E5\" holds U+1F3E5")),
                 qPrintable(boxes.boxes().front().text));
        QCOMPARE(window.entryGrid()->findChild<QLineEdit*>("UnitTxt")->text(), QString("Ward 3"));
        QCOMPARE(window.document().labels(), (kestrix::TableLabels{"", "Ward 3"}));
    }

    // The history is never translated: a file that is refused in German says
    // so in German in its box, and in English in the history.
    void aRefusedOpenIsRecordedInEnglish() {
        QTemporaryDir files;
        const QString path = files.filePath("broken.csv");
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a table file\n");
        broken.close();
        const WindowInLanguage german(QStringLiteral("de"));
        TForm1 window;
        QVERIFY(showActive(window));
        ModalBoxCatcher boxes;

        QVERIFY(!window.openTableFile(path));

        QCOMPARE(boxes.boxes().size(), 1);
        const QString shown = boxes.boxes().front().text;
        QVERIFY2(shown.startsWith("broken.csv wurde nicht geöffnet: Zeile 1: "), qPrintable(shown));
        const std::vector<HistoryRecord> records = historyRecords();
        QCOMPARE(records.size(), std::size_t{1});
        const QString recorded = QString::fromStdString(records[0].error);
        QVERIFY2(recorded.startsWith("broken.csv was not opened: line 1: "), qPrintable(recorded));
    }

    // The reason a table file is refused, from the layer that reads it, is
    // shown in French and recorded in English.
    void aRefusedFilesReasonIsShownInFrench() {
        QTemporaryDir files;
        const QString path = files.filePath("broken.csv");
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("index,transmitter id,capcode,text,rate,disabled,pendant\n"
                     "7,70000,0012345,Lounge,sometimes,0,0\n");
        broken.close();
        const WindowInLanguage french(QStringLiteral("fr"));
        TForm1 window;
        QVERIFY(showActive(window));
        ModalBoxCatcher boxes;

        QVERIFY(!window.openTableFile(path));

        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().front().text,
                 QString("broken.csv n'a pas été ouvert : ligne 2 : le rythme \"sometimes\" "
                         "n'est ni slow, medium, fast, none ni un code de rythme"));
        const std::vector<HistoryRecord> records = historyRecords();
        QCOMPARE(records.size(), std::size_t{1});
        QCOMPARE(records[0].error, std::string("broken.csv was not opened: line 2: the rate "
                                               "\"sometimes\" is neither slow, medium, fast, "
                                               "none nor a rate code"));
    }

    // The status texts of a load and a verify show in German and go into the
    // history in English, the index that ends a text the same in both.
    void statusTextsShownInGermanAreRecordedInEnglish() {
        const WindowInLanguage german(QStringLiteral("de"));
        WindowOnDevice rig({"--memory", memory_});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        ModalBoxCatcher boxes;

        QVERIFY(runTransfer(window, "Loadbut"));
        QCOMPARE(statusText(window), QString("Daten vom Gerät empfangen "));
        QCOMPARE(window.statusBar()->toolTip(),
                 QString("die Daten des Geräts sind vollständig angekommen"));
        QVERIFY(runTransfer(window, "Sendbut"));
        QCOMPARE(statusText(window), QString("Senden an das Gerät abgeschlossen "));
        VerdictCatcher verdict;
        QVERIFY(runTransfer(window, "Verifybut"));
        QCOMPARE(statusText(window), QString("Gerät stimmt mit dem Fenster überein "));

        const std::vector<HistoryRecord> records = historyRecords();
        QCOMPARE(records.size(), std::size_t{3});
        QCOMPARE(records[0].status, std::string("Data received from Device "));
        QCOMPARE(records[1].status, std::string("Done Sending to Device "));
        QCOMPARE(records[2].status, std::string("Device matches the window "));
    }

    // A history that is a folder cannot take a record: the load reports its
    // own outcome and the status bar warns.
    void anUnwritableHistoryWarnsAndLeavesTheOutcome() {
        QVERIFY(QDir().mkpath(historyPath()));
        WindowOnDevice rig({"--memory", memory_});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        ModalBoxCatcher boxes;

        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(statusText(window), QString("Data received from Device "));
        QCOMPARE(window.document().table().text(7), std::string_view("Lounge"));
        auto* warning = window.findChild<QLabel*>("HistoryWarning");
        QVERIFY(!warning->isHidden());
        QVERIFY2(warning->text().startsWith("History not written: "), qPrintable(warning->text()));
        QVERIFY2(warning->text().contains(historyPath()), qPrintable(warning->text()));
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Newest first; a torn last line is said once and skipped; the filters
    // of kestrix-cli history; the changes of the selected record; CSV.
    void theHistoryWindowFiltersAndShowsChanges() {
        QDir().mkpath(QFileInfo(historyPath()).path());
        {
            std::ofstream history(historyPath().toStdString(), std::ios::binary);
            history << kestrix::historyRecordLine(
                           record("2026-12-01T10:00:00.000Z", "load", "Ward 3", {}))
                    << "\n"
                    << kestrix::historyRecordLine(record(
                           "2026-12-02T10:00:00.000Z", "send", "Ward 3",
                           {{5, "text", "Kitchen", "Larder"}, {{}, "fault hours", "12", "0"}}))
                    << "\n"
                    << kestrix::historyRecordLine(
                           record("2026-12-03T10:00:00.000Z", "send", "Theatre", {}))
                    << "\n{\"version\":1,\"time\":\"2026-12-04";
        }
        kestrix::HistoryWindow view(historyPath().toStdString(), nullptr);
        kestrix::HistoryModel& model = *view.model();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0, kestrix::HistoryModel::kUnitColumn).data().toString(),
                 QString("Theatre"));
        const QString note = view.findChild<QLabel*>("HistoryNote")->text();
        QVERIFY2(note.contains("last line") && note.contains("skipped"), qPrintable(note));

        view.findChild<QLineEdit*>("HistoryUnit")->setText("ward");
        view.findChild<QComboBox*>("HistoryAction")->setCurrentText("send");
        view.refresh();
        QCOMPARE(model.rowCount(), 1);
        view.findChild<QLineEdit*>("HistoryUnit")->clear();
        view.findChild<QLineEdit*>("HistoryUntil")->setText("2026-12-02");
        view.refresh();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, kestrix::HistoryModel::kUnitColumn).data().toString(),
                 QString("Ward 3"));
        auto* records = view.findChild<QTableView*>("HistoryRecords");
        records->setCurrentIndex(model.index(0, 0));
        const QAbstractItemModel* changes = view.findChild<QTableView*>("HistoryChanges")->model();
        QCOMPARE(changes->rowCount(), 2);
        const QStringList first{"5", "text", "Kitchen", "Larder"};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(changes->index(0, column).data().toString(), first[column]);
        QCOMPARE(changes->index(1, 0).data().toString(), QString());

        view.findChild<QLineEdit*>("HistorySince")->setText("December");
        view.refresh();
        QVERIFY(view.findChild<QLabel*>("HistoryNote")->text().contains("no date"));

        view.findChild<QLineEdit*>("HistorySince")->clear();
        view.refresh();
        QTemporaryDir out;
        QVERIFY(view.exportCsv(out.filePath("sends.csv")));
        const QByteArray csv = fileBytes(out.filePath("sends.csv"));
        QCOMPARE(csv.count("\r\n"), 2); // the title row and the one record
        QVERIFY(csv.contains("Larder"));
    }

    void theHistoryViewShowsEveryColumnWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::addRow("English") << "en";
        QTest::addRow("German") << "de";
        QTest::addRow("French") << "fr";
    }

    // Time, outcome and every other column wide enough for its texts, which
    // are then neither wrapped nor cut, and for its title; a long port path elided in its middle
    // and whole in its tooltip; the filter fields wide enough for their hints.
    void theHistoryViewShowsEveryColumnWhole() {
        QFETCH(QString, language);
        const WindowInLanguage shown(language);
        writeDayOnSite();
        kestrix::HistoryWindow view(historyPath().toStdString(), nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* records = view.findChild<QTableView*>("HistoryRecords");
        const QAbstractItemModel& model = *records->model();
        QCOMPARE(model.rowCount(), 3);

        // What each column needs, by QAbstractItemView's public measure.
        const QAbstractItemView& cells = *records;
        const int port = kestrix::HistoryModel::kPortColumn;
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString title = model.headerData(column, Qt::Horizontal).toString();
            QVERIFY2(records->columnWidth(column) >=
                         records->horizontalHeader()->sectionSizeHint(column),
                     qPrintable(title));
            if (column != port)
                QVERIFY2(records->columnWidth(column) >= cells.sizeHintForColumn(column),
                         qPrintable(title));
        }
        QVERIFY(records->horizontalHeader()->length() <= records->viewport()->width() ||
                view.width() >= view.screen()->availableGeometry().width());
        QVERIFY(records->columnWidth(port) < cells.sizeHintForColumn(port));
        QCOMPARE(records->textElideMode(), Qt::ElideMiddle);
        QCOMPARE(model.index(2, port).data(Qt::ToolTipRole).toString(),
                 QString("Com 1 /home/anna/.config/kestrix/ports/"
                         "kestrix-com1-ftdi-adapter-on-the-bench"));

        records->setFocus(); // the fields drawn without a focus frame
        for (const char* name : {"HistorySince", "HistoryUntil", "HistoryPort", "HistoryUnit"}) {
            auto* field = view.findChild<QLineEdit*>(name);
            QVERIFY2(showsHintWhole(*field), qPrintable(field->placeholderText()));
        }
    }

    void theOutcomeIsOneWordOfTheWindowsLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("outcomes"); // newest first: open, verify, send
        QTest::addColumn<QString>("status");       // the send's details
        QTest::addRow("English") << "en" << QStringList{"file", "data", "success"}
                                 << "Status: Done Sending to Device";
        QTest::addRow("German") << "de" << QStringList{"Datei", "Daten", "Erfolg"}
                                << "Statustext: Done Sending to Device";
        QTest::addRow("French") << "fr" << QStringList{"fichier", "données", "succès"}
                                << "Texte d'état : Done Sending to Device";
    }

    // kestrix-cli's outcome word in the window's language, whoever recorded
    // it; the status text as recorded in the outcome's tooltip and among the
    // selected record's details, with an error that says more.
    void theOutcomeIsOneWordOfTheWindowsLanguage() {
        QFETCH(QString, language);
        QFETCH(QStringList, outcomes);
        QFETCH(QString, status);
        const WindowInLanguage shown(language);
        writeDayOnSite();
        kestrix::HistoryWindow view(historyPath().toStdString(), nullptr);
        auto* records = view.findChild<QTableView*>("HistoryRecords");
        const QAbstractItemModel& model = *records->model();
        QCOMPARE(model.rowCount(), 3);
        const int outcome = kestrix::HistoryModel::kOutcomeColumn;

        for (int row = 0; row < 3; ++row)
            QCOMPARE(model.index(row, outcome).data().toString(), outcomes[row]);
        QCOMPARE(model.index(2, outcome).data(Qt::ToolTipRole).toString(),
                 QString("Done Sending to Device"));
        auto* details = view.findChild<QLabel*>("HistoryDetails");
        QVERIFY(details);
        records->setCurrentIndex(model.index(2, 0));
        QCOMPARE(details->text(), status);
        records->setCurrentIndex(model.index(0, 0));
        QVERIFY2(details->text().contains("\"sometimes\""), qPrintable(details->text()));
    }

    // A history of several blocks of reading, with a record longer than a
    // What the view cannot show is said, never shown otherwise: a record
    // whose time is beyond the system clock's years is a damaged line, and a
    // device in the history's place, which never ends, is not read, filtered
    // or not.
    void whatTheViewCannotShowIsNoted_data() {
        QTest::addColumn<bool>("device");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("note");
        QTest::addRow("a time beyond the clock")
            << false << QString() << 1 << "1 line holding no record is skipped.";
        QTest::addRow("a time beyond the clock, filtered")
            << false << "ward" << 1 << "line 1 holds no history record and is skipped";
        QTest::addRow("/dev/zero") << true << QString() << 0 << "is no regular file";
        QTest::addRow("/dev/zero, filtered") << true << "ward" << 0 << "is no regular file";
    }

    void whatTheViewCannotShowIsNoted() {
        QFETCH(bool, device);
        QFETCH(QString, unit);
        QFETCH(int, rows);
        QFETCH(QString, note);
        QVERIFY(QDir().mkpath(QFileInfo(historyPath()).path()));
        if (device) {
            QVERIFY(QFile::link("/dev/zero", historyPath()));
        } else {
            std::ofstream history(historyPath().toStdString(), std::ios::binary);
            history << kestrix::historyRecordLine(
                           record("9999-12-31T23:59:59.999Z", "load", "Ward 3", {}))
                    << "\n"
                    << kestrix::historyRecordLine(
                           record("2026-12-01T10:00:00.000Z", "load", "Ward 3", {}))
                    << "\n";
        }
        kestrix::HistoryWindow view(historyPath().toStdString(), nullptr);
        view.findChild<QLineEdit*>("HistoryUnit")->setText(unit);
        view.refresh();
        QCOMPARE(view.model()->rowCount(), rows);
        if (rows == 1)
            QVERIFY(view.model()
                        ->index(0, kestrix::HistoryModel::kTimeColumn)
                        .data()
                        .toString()
                        .startsWith("2026-12-01"));
        const QString shown = view.findChild<QLabel*>("HistoryNote")->text();
        QVERIFY2(shown.contains(note), qPrintable(shown));
    }

    // block and a damaged line amid them: the view opens on the newest
    // records only and brings the older ones, in order, as it is scrolled; the
    // damaged line is skipped and counted; the export holds every record.
    void aLongHistoryIsReadFromItsEndAsTheViewScrolls() {
        constexpr int kRecords = 600;
        constexpr int kLongRecord = 150;
        constexpr int kDamagedAfter = 300;
        const auto unitOf = [](int number) {
            const std::string unit = "Unit " + std::to_string(number);
            return number == kLongRecord ? unit + std::string(100000, 'x') : unit;
        };
        QDir().mkpath(QFileInfo(historyPath()).path());
        {
            std::ofstream history(historyPath().toStdString(), std::ios::binary);
            for (int number = 0; number < kRecords; ++number) {
                history << kestrix::historyRecordLine(record("2026-12-01T10:00:00.000Z", "send",
                                                             unitOf(number).c_str(), {}))
                        << (number % 2 ? "\r\n" : "\n");
                if (number == kDamagedAfter)
                    history << "{\"version\":1,\"time\":\"2026-12-0\n\n";
            }
        }
        kestrix::HistoryWindow view(historyPath().toStdString(), nullptr);
        kestrix::HistoryModel& model = *view.model();
        const auto unitAt = [&model](int row) {
            return model.index(row, kestrix::HistoryModel::kUnitColumn).data().toString();
        };
        QVERIFY2(model.rowCount() > 0 && model.rowCount() < kRecords / 2,
                 qPrintable(QString::number(model.rowCount())));
        QCOMPARE(unitAt(0), QString("Unit %1").arg(kRecords - 1));
        QVERIFY(view.findChild<QLabel*>("HistoryNote")->text().isEmpty());

        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), kRecords);
        for (int row = 0; row < kRecords; ++row)
            QVERIFY2(unitAt(row) == QString::fromStdString(unitOf(kRecords - 1 - row)),
                     qPrintable(QString::number(row)));
        const QString note = view.findChild<QLabel*>("HistoryNote")->text();
        QCOMPARE(note, QString("1 line holding no record is skipped."));

        QTemporaryDir out;
        QVERIFY(view.exportCsv(out.filePath("all.csv")));
        QCOMPARE(fileBytes(out.filePath("all.csv")).count("\r\n"), kRecords + 1);
    }

    // Verify first, so that the status bar holds its text; then a transfer on
    // Com 5, behind which nothing opens. The status bar keeps the verify's
    // text, as it always did; the record of the transfer carries no status
    // text and, as its error, the box's words, which are kestrix-cli's. A Com
    // number bound to an adapter that is not plugged in is refused before
    // any transfer starts, and recorded the same way.
    void aPortThatWillNotOpenIsRecordedWithItsReason_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("boundToAnAdapter");
        QTest::addRow("Load Data") << "Loadbut"
                                   << "load" << false;
        QTest::addRow("Send To Device") << "Sendbut"
                                        << "send" << false;
        QTest::addRow("Verify...") << "Verifybut"
                                   << "verify" << false;
        QTest::addRow("Load Data, an adapter not plugged in") << "Loadbut"
                                                              << "load" << true;
        QTest::addRow("Send To Device, an adapter not plugged in") << "Sendbut"
                                                                   << "send" << true;
    }
    void aPortThatWillNotOpenIsRecordedWithItsReason() {
        QFETCH(QString, button);
        QFETCH(QString, action);
        QFETCH(bool, boundToAnAdapter);
        WindowOnDevice rig({"--memory", memory_});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        {
            VerdictCatcher verdict;
            QVERIFY(runTransfer(window, "Verifybut"));
        }
        const QString earlier = statusText(window);
        QVERIFY(earlier.startsWith("Device differs: "));
        const kestrix::PortError missing{
            kestrix::PortErrorKind::NotFound, ENOENT, "No such file or directory", {}};
        rig.device.failOpens(missing);
        const QString bindings = ports_.path() + "/bindings";
        if (boundToAnAdapter) {
            QFile file(bindings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("com5 usb:0403:6001:KXNONE\n");
        }
        control<QLineEdit>(window, "Comtxt")->setText("5");
        ModalBoxCatcher boxes;

        QTest::mouseClick(window.findChild<QWidget*>(button), Qt::LeftButton);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QTRY_VERIFY(!window.isTransferRunning());
        QFile::remove(bindings);

        QCOMPARE(statusText(window), earlier);
        const std::vector<HistoryRecord> records = historyRecords();
        QCOMPARE(records.size(), std::size_t{2});
        const HistoryRecord& failed = records.back();
        QCOMPARE(failed.action, action.toStdString());
        QCOMPARE(failed.outcome, std::string("port"));
        QCOMPARE(failed.status, std::string());
        QCOMPARE(QString::fromStdString(failed.error), boxes.boxes().front().text);
        QCOMPARE(failed.comNumber, std::optional<int>(5));
        kestrix::PortError tried = missing;
        tried.path = failed.portPath;
        if (boundToAnAdapter) {
            QVERIFY(failed.portPath.empty());
            QVERIFY2(failed.error.find("KXNONE") != std::string::npos, failed.error.c_str());
        } else {
            QVERIFY(!failed.portPath.empty());
            QCOMPARE(failed.error, kestrix::explainOpenFailure(tried));
        }
    }

    // A unit programmed by another tool holds index 3 with an ID and a
    // capcode but no text. After the load, stepping the index from 9 over
    // 10, 11 and 12 gives those entries a rate and nothing else. Compare
    // with the load's backup finds nothing; the send leaves index 3 out and
    // names it in the status bar's tooltip and in its record; the report of
    // the table carries the send's hash.
    void aSendNamesWhatItLeftUnwrittenAndTheReportItsHash() {
        const QString memory = writeMemoryFile(
            memoryFolder_, kMemory + "entry 3 2 0012399 000001002 \"\"\n", "held.txt");
        WindowOnDevice rig({"--memory", memory});
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        TForm1& window = rig.window;
        ModalBoxCatcher boxes;
        QVERIFY(runTransfer(window, "Loadbut"));
        QCOMPARE(window.document().table().capcode(3), std::string_view("0012399"));
        auto* index = control<QLineEdit>(window, "IDtxt");
        index->setText("9");
        emit index->editingFinished();
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(index, Qt::Key_Up);
        QCOMPARE(index->text(), QString("12"));
        QVERIFY(window.document().table().rate(11) != kestrix::kRateNone);

        const QDir backups(qEnvironmentVariable("XDG_DATA_HOME") + "/kestrix/backups");
        const QStringList backupFiles = backups.entryList(QDir::Files);
        QCOMPARE(backupFiles.size(), 1);
        const kestrix::CompareDialog compare(
            window.document(),
            kestrix::readTableFileAt(backups.filePath(backupFiles.front()).toStdString()),
            "backup.csv", nullptr);
        QCOMPARE(compare.findChild<QLabel*>("CompareHeading")->text(),
                 QString("The window now matches backup.csv."));

        QVERIFY(runTransfer(window, "Sendbut"));
        QCOMPARE(statusText(window), QString("Done Sending to Device "));
        QVERIFY2(window.statusBar()->toolTip().endsWith(
                     "; the send did not write index 3, which the unit's last image held; the "
                     "unit may still hold it"),
                 qPrintable(window.statusBar()->toolTip()));
        const std::vector<HistoryRecord> records = historyRecords();
        QCOMPARE(records.size(), std::size_t{2});
        QCOMPARE(records[1].unwritten, std::optional<std::vector<int>>(std::vector<int>{3}));
        QVERIFY(!records[1].imageSha256.empty());
        const kestrix::CommissioningReport report = kestrix::commissioningReport(
            window.document().image(), {}, records, "2026-12-18 09:00:00 +00:00");
        QCOMPARE(report.imageSha256, records[1].imageSha256);
        QCOMPARE(report.entries.rows.size(), std::size_t{4});
        QCOMPARE(report.held.rows.size(), std::size_t{1});
        QVERIFY(boxes.boxes().isEmpty());
    }

    void cleanup() {
        QDir(qEnvironmentVariable("XDG_STATE_HOME")).removeRecursively();
        QDir(qEnvironmentVariable("XDG_DATA_HOME")).removeRecursively();
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/kestrix/window/technician");
    }

private:
    PortsFolder ports_;
    QTemporaryDir memoryFolder_;
    QString memory_;
};

QTEST_MAIN(HistoryWindowTest)
#include "tst_history_window.moc"
