#pragma once

#include "device_document.h"
#include "grid_clipboard.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace kestrix {

class EntryGridModel;
class HistoryRecorder;
class HistoryWindow;
class TableFiles;

// "Kestrix - All entries": every entry of the document in a grid beside the
// entry editor. Cells are edited by the editor's rules; Copy and Paste move
// blocks of cells as tab-separated text or CSV, Ctrl+Enter fills the
// selection with the typed value, Delete clears the texts of the selected
// rows, each one undo step, all or nothing. Rows sort by any column and may
// show only the entries in use; Find looks for an index, an ID, a capcode or
// a text. Compare with file... lists how the table differs from a table file
// or a backup and takes the file's values of chosen rows. Above the grid the
// site and unit labels and the technician are edited; History... opens the
// programming history; Save report as PDF... writes the table's
// commissioning report.
class EntryGridWindow : public QWidget {
    Q_OBJECT

public:
    // files asks for the file to compare with and reads it; recorder keeps the
    // technician's name.
    EntryGridWindow(DeviceDocument& document, TableFiles& files, HistoryRecorder& recorder,
                    QWidget* parent);

    // Opens the programming history, or brings it to the front read afresh.
    void showHistory();
    // The history window, null until History... opened it.
    HistoryWindow* historyWindow() const;

    // Makes the row of the index current, without telling indexChosen; an
    // index that the filter hides leaves the grid as it is.
    void showIndex(int index);

signals:
    // The user made the row of this index current.
    void indexChosen(int index);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    // One cell to set: the entry, the column and the text typed or pasted.
    struct CellEdit {
        int index;
        int column;
        QString value;
    };

    void buildLayout();
    void connectKeys();
    void sizeColumns();
    int widthForEveryColumn() const;
    int indexOfRow(int row) const;
    void chooseRow(const QModelIndex& current);

    void copySelection();
    void paste();
    QModelIndex pasteAnchor() const;
    std::vector<CellEdit> pastedCells(const CellBlock& block, const QModelIndex& anchor,
                                      QString& refusal) const;
    void fillSelection(const QString& value);
    void clearSelectedTexts();
    // Sets every cell or, naming the first refused one, none; one undo step.
    void apply(const std::vector<CellEdit>& cells, const QString& failure);
    void showRefusal(const QString& message);

    void find(bool backwards);
    bool matches(int index, const QString& query) const;

    DeviceDocument& document_;
    TableFiles& files_;
    HistoryRecorder& recorder_;
    QPointer<HistoryWindow> history_;
    EntryGridModel* model_;
    QSortFilterProxyModel* rows_;
    QTableView* view_;
    QCheckBox* inUseOnly_;
    QLineEdit* findText_;
    QLabel* findResult_;
    // True while the grid follows the index the entry editor shows.
    bool following_ = false;
};

} // namespace kestrix
