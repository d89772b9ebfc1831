#pragma once

#include "device_document.h"
#include "document_observer.h"

#include <QAbstractTableModel>

namespace kestrix {

// The document's 310 entries as rows (the row is the index) and the grid's
// columns. Every change of the document shows at once; an edited cell goes
// into the document by the entry editor's rules, one undo step each, and a
// value that the editor would refuse is refused with the reason.
class EntryGridModel : public QAbstractTableModel, private DocumentObserver {
    Q_OBJECT

public:
    // What the rows sort by: the index as a number, the cells as they read.
    static constexpr int kSortRole = Qt::UserRole;
    // "1" for an entry in use, "0" for one not, in every column: what the
    // filter of entries in use looks for.
    static constexpr int kInUseRole = Qt::UserRole + 1;

    explicit EntryGridModel(DeviceDocument& document, QObject* parent = nullptr);
    ~EntryGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed value was refused: the message that names the cell and why.
    void refused(const QString& message);

private:
    void documentChanged(const DocumentChange& change) override;
    QVariant checkState(int row, int column) const;
    // A cell as the grid shows it, sorts it and names it to a screen reader.
    QString shownText(const EntryValues& entry, int row, int column) const;
    // An entry in use is one that a send writes (a text, or disabled), or one
    // that holds an ID or a capcode a send leaves out; a rate alone is no use.
    bool isInUse(int row) const;

    DeviceDocument& document_;
};

} // namespace kestrix
