// The programming history from the window: a site visit's load, send and
// verify against the simulator's device logic on an in-process line, opens
// and saves with their labels, a history that cannot be written, and the
// History window's filters and changes.

#include "device_on_com1.h"
#include "entry_grid_window.h"
#include "history_json.h"
#include "history_log.h"
#include "history_model.h"
#include "history_window.h"
#include "memory_file_in_folder.h"
#include "modal_box_catcher.h"
#include "sha256.h"
#include "table_file.h"
#include "verdict_catcher.h"
#include "window_controls.h"
#include "window_in_language.h"
#include "window_on_device.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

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
