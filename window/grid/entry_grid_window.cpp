/*
 * Shows the entries in a sorted and filtered table and lets the user find, copy, paste, fill and
 * clear cells. The view's rows are the proxy's and move with sorting and filtering, so indexOfRow
 * turns them into entry indices before an edit reaches the document. Paste, fill and clear each
 * build a list of CellEdit; apply tries it on copies and hands the document one setEntries call or
 * none. The chosen row goes out through indexChosen and comes in through showIndex, with
 * following_ keeping the second from setting off the first.
 */
#include "entry_grid_window.h"

#include "compare_dialog.h"
#include "entry_cells.h"
#include "entry_grid_model.h"
#include "error_box.h"
#include "grid_cell_delegate.h"
#include "history_log.h"
#include "history_recorder.h"
#include "history_window.h"
#include "pasted_titles.h"
#include "report_dialog.h"
#include "undo_keys.h"
#include "unit_labels_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace kestrix {

namespace {

constexpr QSize kStartSize{780, 560};
constexpr int kCellMargin = 16;
// Rows as high as a line of text and a little room, so that many show at once.
constexpr int kRowMargin = 8;

QString foundNothing(const QString& query) {
    return QCoreApplication::translate("kestrix::EntryGridWindow", "No entry holds \"%1\"")
        .arg(query);
}

} // namespace

EntryGridWindow::EntryGridWindow(DeviceDocument& document, TableFiles& files,
                                 HistoryRecorder& recorder, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document), files_(files), recorder_(recorder),
      model_(new EntryGridModel(document, this)), rows_(new QSortFilterProxyModel(this)),
      view_(new QTableView(this)), inUseOnly_(new QCheckBox(tr("Only entries in use"), this)),
      findText_(new QLineEdit(this)), findResult_(new QLabel(this)) {
    setObjectName(QStringLiteral("EntryGrid"));
    setWindowTitle(tr("Kestrix - All entries"));
    rows_->setSourceModel(model_);
    rows_->setSortRole(EntryGridModel::kSortRole);
    rows_->setFilterRole(EntryGridModel::kInUseRole);
    rows_->setFilterKeyColumn(kIndexColumn);
    // buildLayout gives the view its model, and with it the selection model connected below;
    // widthForEveryColumn also needs the layout and the column widths made there.
    buildLayout();
    connectKeys();
    // setData emits refused while the edit of a cell is still being committed. The queued
    // connection lets that finish and opens the box from the event loop.
    connect(model_, &EntryGridModel::refused, this, &EntryGridWindow::showRefusal,
            Qt::QueuedConnection);
    // The model answers "1" or "0" for kInUseRole, so the pattern "1" keeps the entries in use;
    // clearing the pattern lets every row through.
    connect(inUseOnly_, &QCheckBox::toggled, this, [this](bool only) {
        rows_->setFilterFixedString(only ? QStringLiteral("1") : QString());
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EntryGridWindow::chooseRow);
    // This only widens: a needed width of 736 leaves the 780 of kStartSize, one of 900 gives 900.
    resize(std::max(kStartSize.width(), widthForEveryColumn()), kStartSize.height());
}

// The window's width that shows every column whole beside the rows' scroll bar.
int EntryGridWindow::widthForEveryColumn() const {
    // Columns of 700 in all, a scroll bar of 16, a frame of 1 and side margins of 9 make 700 + 16
    // + 2 + 18 = 736.
    const QMargins margins = layout()->contentsMargins();
    return view_->horizontalHeader()->length() + view_->verticalScrollBar()->sizeHint().width() +
           2 * view_->frameWidth() + margins.left() + margins.right();
}

void EntryGridWindow::buildLayout() {
    view_->setObjectName(QStringLiteral("EntryTable"));
    view_->setAccessibleName(tr("All entries"));
    view_->setModel(rows_);
    auto* delegate = new GridCellDelegate(view_);
    view_->setItemDelegate(delegate);
    connect(delegate, &GridCellDelegate::fillRequested, this, &EntryGridWindow::fillSelection);
    // Enabling sorting sorts at once by whatever the header's indicator says, so the order by
    // index is set after it.
    view_->setSortingEnabled(true);
    view_->sortByColumn(kIndexColumn, Qt::AscendingOrder);
    view_->verticalHeader()->hide();
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    sizeColumns();

    inUseOnly_->setObjectName(QStringLiteral("InUseOnly"));
    findText_->setObjectName(QStringLiteral("FindTxt"));
    findText_->setAccessibleName(tr("Find"));
    findText_->setAccessibleDescription(
        tr("An index, a transmitter ID, a capcode or a text to find"));
    findText_->setPlaceholderText(tr("Index, ID, capcode or text"));
    findResult_->setObjectName(QStringLiteral("FindResult"));
    findResult_->setAccessibleName(tr("Find result"));
    auto* findLabel = new QLabel(tr("Find:"), this);
    findLabel->setBuddy(findText_);
    auto* previous = new QPushButton(tr("Previous"), this);
    previous->setObjectName(QStringLiteral("FindPreviousbut"));
    previous->setAccessibleDescription(tr("Find the previous entry (Shift+F3)"));
    auto* next = new QPushButton(tr("Next"), this);
    next->setObjectName(QStringLiteral("FindNextbut"));
    next->setAccessibleDescription(tr("Find the next entry (F3)"));
    // The lambdas drop the checked state that clicked carries, which find would take as its
    // direction.
    connect(previous, &QPushButton::clicked, this, [this] { find(true); });
    connect(next, &QPushButton::clicked, this, [this] { find(false); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { find(false); });
    auto* compare = new QPushButton(tr("Compare with file..."), this);
    compare->setObjectName(QStringLiteral("Comparebut"));
    compare->setAccessibleDescription(
        tr("Lists where the table differs from a table file or a backup, and takes "
           "the file's values of the rows you choose"));
    connect(compare, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { compareWithFile(this, document_, files_); }); });
    auto* report = new QPushButton(tr("Save report as PDF..."), this);
    report->setObjectName(QStringLiteral("Reportbut"));
    report->setAccessibleDescription(
        tr("Writes the table's commissioning report, with the unit's history, as a "
           "PDF to print and sign"));
    connect(report, &QPushButton::clicked, this, [this] {
        runGuarded(this,
                   [this] { saveReportAsPdf(this, document_, files_, recorder_.technician()); });
    });
    auto* history = new QPushButton(tr("History..."), this);
    history->setObjectName(QStringLiteral("Historybut"));
    history->setAccessibleDescription(
        tr("Lists every load, send, verify, open and save with its outcome and changes"));
    connect(history, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { showHistory(); }); });
    auto* labels = new UnitLabelsBar(document_, recorder_, this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(inUseOnly_);
    bar->addWidget(compare);
    bar->addWidget(history);
    bar->addWidget(report);
    bar->addStretch();
    bar->addWidget(findLabel);
    bar->addWidget(findText_);
    bar->addWidget(previous);
    bar->addWidget(next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labels);
    layout->addLayout(bar);
    layout->addWidget(view_);
    layout->addWidget(findResult_);
    // Each call puts its second widget right after its first, so the pairs have to run as a chain
    // from the table to Next.
    setTabOrder(view_, inUseOnly_);
    setTabOrder(inUseOnly_, compare);
    setTabOrder(compare, history);
    setTabOrder(history, report);
    setTabOrder(report, findText_);
    setTabOrder(findText_, previous);
    setTabOrder(previous, next);
}

// Makes the window once, as a child that goes when this one does, and reuses it afterwards; only a
// reused one is told to refresh. raise and activateWindow bring it forward when it is already open
// behind others.
void EntryGridWindow::showHistory() {
    if (!history_)
        history_ = new HistoryWindow(historyFile(), this);
    else
        history_->refresh();
    history_->show();
    history_->raise();
    history_->activateWindow();
}

HistoryWindow* EntryGridWindow::historyWindow() const {
    return history_;
}

void EntryGridWindow::sizeColumns() {
    const QFontMetrics metrics = view_->fontMetrics();
    // Wide enough for its widest cell, and for its title as the header draws
    // it: in bold for the current column, with the arrow of a sort by it.
    const QHeaderView* header = view_->horizontalHeader();
    // With a widest text of 90 pixels and a title that needs 120, the column gets the larger of 90
    // + 16 and 120, which is 120.
    for (int column = 0; column < kGridColumnCount; ++column)
        view_->setColumnWidth(
            column, std::max(metrics.horizontalAdvance(widestCellText(column)) + kCellMargin,
                             header->sectionSizeHint(column)));
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(metrics.height() + kRowMargin);
}

// Copy, Paste and Delete act on the view's cells; Undo and Redo on the
// document, except in an edit of its own (a cell's editor, the find text).
void EntryGridWindow::connectKeys() {
    // The filter sees a key before the table does. An open cell editor is a widget of its own and
    // gets its keys itself.
    view_->installEventFilter(this);
    auto* undoKeys = new UndoKeys(
        this, [this] { runGuarded(this, [this] { document_.undo(); }); },
        [this] { runGuarded(this, [this] { document_.redo(); }); });
    undoKeys->setOwnsKeys(
        [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        findText_->setFocus(Qt::ShortcutFocusReason);
        findText_->selectAll();
    });
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            [this] { find(false); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            [this] { find(true); });
}

// Returning true keeps a handled key from the table, whose own Copy would otherwise replace the
// clipboard with the current cell's display text. Other keys, Delete with a modifier among them,
// go on to the table.
bool EntryGridWindow::eventFilter(QObject* target, QEvent* event) {
    if (target != view_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(target, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy))
        runGuarded(this, [this] { copySelection(); });
    else if (key->matches(QKeySequence::Paste))
        runGuarded(this, [this] { paste(); });
    else if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier)
        runGuarded(this, [this] { clearSelectedTexts(); });
    else
        return false;
    return true;
}

// With 310 entries sorted downwards by index and no filter, row 0 gives 309. A row outside those
// shown has no source row and gives -1.
int EntryGridWindow::indexOfRow(int row) const {
    return rows_->mapToSource(rows_->index(row, kIndexColumn)).row();
}

// following_ is set while showIndex moves the current cell; without the test the index would be
// sent back to where it came from. The current index can turn invalid when no row is left, and
// nothing is chosen then.
void EntryGridWindow::chooseRow(const QModelIndex& current) {
    if (!following_ && current.isValid())
        emit indexChosen(indexOfRow(current.row()));
}

void EntryGridWindow::showIndex(int index) {
    // The mapping is invalid when the filter hides the entry. Returning when its row is already
    // current keeps the user's selection and column, which ClearAndSelect would reduce to one
    // cell.
    const QModelIndex row = rows_->mapFromSource(model_->index(index, kIndexColumn));
    const QModelIndex current = view_->currentIndex();
    if (!row.isValid() || (current.isValid() && current.row() == row.row()))
        return;
    const QModelIndex cell = row.siblingAtColumn(current.isValid() ? current.column() : 0);
    // setCurrentIndex emits currentRowChanged before it returns, so the flag has to enclose the
    // call.
    following_ = true;
    view_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    following_ = false;
    view_->scrollTo(cell);
}

// The selected cells as the block they span: whole rows with the titles
// first, other cells in their rows and columns, a gap left empty.
void EntryGridWindow::copySelection() {
    QModelIndexList cells = view_->selectionModel()->selectedIndexes();
    if (cells.isEmpty() && view_->currentIndex().isValid())
        cells << view_->currentIndex();
    if (cells.isEmpty())
        return;
    // The sets put rows and columns in order and drop repeats. Cells at row 2, column 5 and row 4,
    // column 2 make a block of two rows and two columns, with two of its four cells empty; row 3
    // is not in it.
    std::set<int> rowsCopied;
    std::set<int> columnsCopied;
    for (const QModelIndex& cell : cells) {
        rowsCopied.insert(cell.row());
        columnsCopied.insert(cell.column());
    }
    // Rows selected whole span every column, so the full list of titles lines up with the values
    // below it.
    const bool wholeRows = std::all_of(rowsCopied.begin(), rowsCopied.end(), [this](int row) {
        return view_->selectionModel()->isRowSelected(row);
    });
    CellBlock block;
    if (wholeRows)
        block << columnTitles();
    for (const int row : rowsCopied) {
        QStringList line;
        for (const int column : columnsCopied) {
            const QModelIndex cell = rows_->index(row, column);
            // The edit role gives ticks as 0 or 1 and a rate for every entry, where the display
            // role leaves ticks, and rates of entries not sent, blank. The test for a single cell
            // covers the current cell copied without being selected.
            line << (view_->selectionModel()->isSelected(cell) || cells.size() == 1
                         ? cell.data(Qt::EditRole).toString()
                         : QString());
        }
        block << line;
    }
    QApplication::clipboard()->setMimeData(mimeDataOf(block));
}

// Reads the clipboard, drops a row of known titles, places the values and applies them. Each
// refusal here returns before apply, so the document has not been touched.
void EntryGridWindow::paste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QModelIndex anchor = pasteAnchor();
    if (!data || !anchor.isValid())
        return;
    const auto read = blockOf(*data);
    if (const auto* reason = std::get_if<QString>(&read))
        return showRefusal(tr("Nothing was pasted: ") + *reason);
    CellBlock block = std::get<CellBlock>(read);
    switch (firstRowOf(block, anchor.column())) {
    case FirstRow::KnownTitles:
        block.removeFirst();
        break;
    case FirstRow::UnknownTitles:
        return showRefusal(tr("Nothing was pasted: ") + unknownTitlesText(block.first()));
    case FirstRow::Data:
        break;
    }
    if (block.isEmpty())
        return;
    QString refusal;
    const std::vector<CellEdit> cells = pastedCells(block, anchor, refusal);
    if (!refusal.isEmpty())
        return showRefusal(tr("Nothing was pasted: ") + refusal);
    apply(cells, tr("Nothing was pasted: "));
}

// The selection's top left cell as the grid shows it, or the current cell.
QModelIndex EntryGridWindow::pasteAnchor() const {
    // Row counts before column: of selected cells at row 3, column 4 and row 4, column 1 the first
    // wins, though the second lies further left. The current cell competes too, even when it is
    // not selected.
    QModelIndex anchor = view_->currentIndex();
    for (const QModelIndex& cell : view_->selectionModel()->selectedIndexes())
        if (!anchor.isValid() || cell.row() < anchor.row() ||
            (cell.row() == anchor.row() && cell.column() < anchor.column()))
            anchor = cell;
    return anchor;
}

// One value fills every selected cell. A block goes from the anchor's cell to
// the right and into consecutive indices down from the anchor's, whether the
// grid shows them or not and however it is sorted, so that no row lands on
// an index the user did not mean; the index column keeps its numbers, and the
// block must fit the table's indices and the grid's columns.
std::vector<EntryGridWindow::CellEdit> EntryGridWindow::pastedCells(const CellBlock& block,
                                                                    const QModelIndex& anchor,
                                                                    QString& refusal) const {
    const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
    std::vector<CellEdit> cells;
    if (block.size() == 1 && block.first().size() == 1 && selected.size() > 1) {
        for (const QModelIndex& cell : selected)
            if (isEditable(cell.column()))
                cells.push_back({indexOfRow(cell.row()), cell.column(), block.first().first()});
        return cells;
    }
    const int firstIndex = indexOfRow(anchor.row());
    // From index 300 of 310 this leaves 10, the start included: ten rows fit and eleven are
    // refused.
    const qsizetype indicesFromFirst = TransmitterTable::kEntryCount - firstIndex;
    if (block.size() > indicesFromFirst) {
        refusal = tr("%1 rows do not fit into the %2 indices from index %3 down")
                      .arg(block.size())
                      .arg(indicesFromFirst)
                      .arg(firstIndex);
        return {};
    }
    for (qsizetype line = 0; line < block.size(); ++line) {
        const QStringList& values = block[line];
        // Lines may differ in length, so each is measured. In a grid of 12 columns, an anchor in
        // column 9 takes up to 3 values, as 9 + 3 = 12.
        if (anchor.column() + values.size() > kGridColumnCount) {
            refusal = tr("line %1 has %2 cells, more than the %3 columns from %4 on")
                          .arg(line + 1)
                          .arg(values.size())
                          .arg(kGridColumnCount - anchor.column())
                          .arg(columnTitle(anchor.column()));
            return {};
        }
        const int index = firstIndex + static_cast<int>(line);
        for (qsizetype at = 0; at < values.size(); ++at) {
            const int column = anchor.column() + static_cast<int>(at);
            // Values that fall on the index column are passed over, which lets whole copied rows
            // be pasted back from column 0.
            if (isEditable(column))
                cells.push_back({index, column, values[at]});
        }
    }
    return cells;
}

// The value has to suit each editable cell selected: "Slow" over a rate and a tick column is
// refused at the tick, and apply then leaves the rates as they were too.
void EntryGridWindow::fillSelection(const QString& value) {
    std::vector<CellEdit> cells;
    for (const QModelIndex& cell : view_->selectionModel()->selectedIndexes())
        if (isEditable(cell.column()))
            cells.push_back({indexOfRow(cell.row()), cell.column(), value});
    apply(cells, tr("Nothing was filled: "));
}

// One selected cell is enough to clear every text column of its row; rate and ticks stay. The set
// keeps a row with several selected cells from being listed more than once.
void EntryGridWindow::clearSelectedTexts() {
    std::set<int> indices;
    for (const QModelIndex& cell : view_->selectionModel()->selectedIndexes())
        indices.insert(indexOfRow(cell.row()));
    std::vector<CellEdit> cells;
    for (const int index : indices)
        for (int column = 0; column < kGridColumnCount; ++column)
            if (isTextColumn(column))
                cells.push_back({index, column, QString()});
    apply(cells, tr("Nothing was cleared: "));
}

// Edits copies first and stores them only after the last cell has passed, so a bad value in row 20
// of a paste also holds back the 19 rows before it.
void EntryGridWindow::apply(const std::vector<CellEdit>& cells, const QString& failure) {
    std::map<int, EntryValues> edited;
    std::vector<int> order;
    for (const CellEdit& cell : cells) {
        auto found = edited.find(cell.index);
        // Later cells of an entry build on the copy that the earlier ones changed; a fresh read of
        // the table would lose those edits.
        if (found == edited.end()) {
            found =
                edited.emplace(cell.index, EntryValues::of(document_.table(), cell.index)).first;
            order.push_back(cell.index);
        }
        auto result = withCell(found->second, cell.column, cell.value);
        if (const auto* reason = std::get_if<QString>(&result))
            return showRefusal(failure +
                               refusedCellText(cell.index, cell.column, cell.value, *reason));
        found->second = std::get<EntryValues>(std::move(result));
    }
    std::vector<std::pair<int, EntryValues>> entries;
    for (const int index : order)
        entries.emplace_back(index, edited.at(index));
    document_.setEntries(entries);
}

void EntryGridWindow::showRefusal(const QString& message) {
    showWarningBox(this, message);
}

// From the row after the current one, round to where it started; the rows as
// they show, sorted and filtered.
void EntryGridWindow::find(bool backwards) {
    const QString query = findText_->text().trimmed();
    if (query.isEmpty())
        return;
    const int count = rows_->rowCount();
    // With no current row the start is -1, so that a forward search begins at row 0.
    const int start = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
    // The remainder of a negative number is negative in C++, hence the added count: back from row
    // 0 of 10 is -1, then 9. The last step lands on the starting row, which is so tested last.
    // With no rows the loop does not run and nothing is divided by zero.
    for (int step = 1; step <= count; ++step) {
        const int row = ((start + (backwards ? -step : step)) % count + count) % count;
        if (matches(indexOfRow(row), query)) {
            findResult_->clear();
            view_->setCurrentIndex(rows_->index(row, kIndexColumn));
            view_->scrollTo(view_->currentIndex());
            return;
        }
    }
    findResult_->setText(foundNothing(query));
}

// The index by its number; the ID, the capcode and the text by any part,
// without regard to case.
bool EntryGridWindow::matches(int index, const QString& query) const {
    // toInt gives 0 for text that is no number, so without isNumber any word would match index 0.
    // A number that is not this index still goes on to the texts: "12" finds index 12 and also an
    // ID that contains 12.
    bool isNumber = false;
    if (query.toInt(&isNumber) == index && isNumber)
        return true;
    const EntryValues entry = EntryValues::of(document_.table(), index);
    for (int column = 0; column < kGridColumnCount; ++column)
        if (isTextColumn(column) &&
            cellText(entry, index, column).contains(query, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace kestrix
