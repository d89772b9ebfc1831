#include "entry_grid_model.h"

#include "entry_cells.h"
#include "entry_use.h"
#include "transmitter_table.h"

#include <algorithm>

namespace kestrix {

namespace {

QString tickName(bool ticked) {
    return ticked ? QCoreApplication::translate("kestrix::EntryGridModel", "ticked")
                  : QCoreApplication::translate("kestrix::EntryGridModel", "not ticked");
}

} // namespace

EntryGridModel::EntryGridModel(DeviceDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    document_.addObserver(this);
}

EntryGridModel::~EntryGridModel() {
    document_.removeObserver(this);
}

int EntryGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TransmitterTable::kEntryCount;
}

int EntryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumnCount;
}

QVariant EntryGridModel::checkState(int row, int column) const {
    const bool ticked = EntryValues::of(document_.table(), row).*fieldOf(column).flag;
    return ticked ? Qt::Checked : Qt::Unchecked;
}

// The rate shows as the editor shows it, without storing the slow rate of an
// entry that has none yet; that is the editor's rule when it shows the entry.
QVariant EntryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    EntryValues entry = EntryValues::of(document_.table(), row);
    entry.rate = document_.shownRate(row);
    switch (role) {
    case Qt::DisplayRole:
        if (isTickColumn(column))
            return {};
        return shownText(entry, row, column);
    case Qt::EditRole:
        return cellText(entry, row, column);
    case Qt::CheckStateRole:
        return isTickColumn(column) ? checkState(row, column) : QVariant();
    case Qt::AccessibleTextRole:
        if (isTickColumn(column))
            return tickName(checkState(row, column) == Qt::Checked);
        return shownText(entry, row, column);
    case kInUseRole:
        return isInUse(row) ? QStringLiteral("1") : QStringLiteral("0");
    case kSortRole:
        return column == kIndexColumn ? QVariant(row) : QVariant(shownText(entry, row, column));
    default:
        return {};
    }
}

// The index with what it stands for. An entry that a send skips shows no
// rate: its rate never reaches the device, and a rate on each of the many
// empty rows would make them look programmed. Editing and copying the cell
// still give the rate the entry editor shows.
QString EntryGridModel::shownText(const EntryValues& entry, int row, int column) const {
    if (column == kIndexColumn)
        return shownIndexCaption(row);
    if (isRateColumn(column) && entryUse(document_.table(), row) != EntryUse::Sent)
        return {};
    return cellText(entry, row, column);
}

QVariant EntryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnTitle(section);
    return {};
}

Qt::ItemFlags EntryGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (isEditable(index.column()))
        flags |= Qt::ItemIsEditable;
    if (isTickColumn(index.column()))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool EntryGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    const int row = index.row();
    const QString text = role == Qt::CheckStateRole
                             ? QString::number(value.toInt() == Qt::Checked ? 1 : 0)
                             : value.toString();
    const auto edited = withCell(EntryValues::of(document_.table(), row), index.column(), text);
    if (const auto* reason = std::get_if<QString>(&edited)) {
        emit refused(refusedCellText(row, index.column(), text, *reason));
        return false;
    }
    document_.setEntries({{row, std::get<EntryValues>(edited)}});
    return true;
}

bool EntryGridModel::isInUse(int row) const {
    return entryUse(document_.table(), row) != EntryUse::Unused;
}

// One signal for the span of rows changed: a load tells one row at a time, a
// paste or an undo many at once.
void EntryGridModel::documentChanged(const DocumentChange& change) {
    if (change.entries.empty())
        return;
    const auto [first, last] = std::minmax_element(change.entries.begin(), change.entries.end());
    emit dataChanged(this->index(*first, 0), this->index(*last, kGridColumnCount - 1));
}

} // namespace kestrix
