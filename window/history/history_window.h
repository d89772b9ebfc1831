#pragma once

#include "history_log.h"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace kestrix {

class HistoryModel;

// "Kestrix - History": the records of the programming history, newest first,
// each column as wide as its texts (a long one elided in its middle, whole in
// its tooltip), filtered as kestrix-cli history filters them (since, until,
// port, a part of the unit label, action), the status text and the changes of
// the selected record (index, field, old, new), and the records shown
// exported as CSV.
class HistoryWindow : public QWidget {
    Q_OBJECT

public:
    // Asks for the path of the CSV file; an empty path cancels. A save dialog
    // by default; tests put their own answer in.
    using CsvChooser = std::function<QString(QWidget* parent)>;

    HistoryWindow(std::filesystem::path file, QWidget* parent);

    void setCsvChooser(CsvChooser chooser) { chooseCsv_ = std::move(chooser); }

    // Reads the history again, with the filter of the fields; a date or
    // action that does not read is said in the note and reads nothing.
    void refresh();
    // Writes the records shown as CSV to path; false, with a box, when it
    // cannot.
    bool exportCsv(const QString& path);

    HistoryModel* model() const { return model_; }

private:
    void buildLayout();
    // The filter of the fields, or none with the note saying what does not read.
    std::optional<HistoryFilter> filterOfFields();
    void sizeColumns();
    int startWidth() const;
    void showChanges();
    void showDetails(const HistoryRecord& record);
    void chooseAndExport();
    std::vector<HistoryRecord> recordsShown() const;

    std::filesystem::path file_;
    HistoryFilter shownFilter_; // the filter of the records shown
    HistoryModel* model_;
    QStandardItemModel* changes_;
    QTableView* records_;
    QTableView* changeView_;
    QLineEdit* since_;
    QLineEdit* until_;
    QLineEdit* port_;
    QLineEdit* unit_;
    QComboBox* action_;
    QLabel* note_;
    QLabel* details_; // the status text of the selected record
    CsvChooser chooseCsv_;
};

} // namespace kestrix
