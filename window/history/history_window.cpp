/*
 * Lists the history in one table and the changes of the selected record in another. refresh turns
 * the fields into a filter, gives the model either the whole file or a filtered reading, and keeps
 * that filter in shownFilter_; an export reads the file again with it, not with what the fields
 * hold by then. A new current row leads to showChanges, which refills the details and the changes
 * table. The constructor builds the layout before the first refresh, since refresh works on the
 * views and the note.
 */
#include "history_window.h"

#include "error_box.h"
#include "file_read.h"
#include "file_replace.h"
#include "history_model.h"
#include "history_output.h"
#include "history_time.h"
#include "number_text.h"
#include "qt_path.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestrix {
namespace {

// The height is taken as it stands; the width is a least value, which startWidth raises to fit the
// columns.
constexpr QSize kStartSize{900, 600};
// The widest a column of records grows, in average characters: a longer port
// path, label or name is elided in its middle, and its tooltip holds it whole.
constexpr int kWidestColumnCharacters = 40;
// The pixels QLineEdit keeps between its contents' edge and its text, on
// either side.
constexpr int kLineEditTextMargin = 2;

// The width a line edit needs to show text whole: the text (to the pixel it
// ends in: a hint a fraction wider than its field is elided), the margins
// beside it and the frame its style draws around its contents.
int widthShowing(const QLineEdit& field, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    // initFrom fills in only what any widget has, such as its rectangle and state. Without a line
    // width of its own the option would keep 0, and a style that reads it would leave the frame
    // out of the contents' rectangle.
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins margins = field.textMargins();
    const auto textWidth =
        static_cast<int>(std::ceil(QFontMetricsF(field.font()).horizontalAdvance(text)));
    // Only the difference between the field's width and its contents' width enters the sum, as the
    // frame's share. With an option 100 wide, contents of 96 and no text margins, a text of 120.3
    // pixels counts as 121 and needs 121 + 2 * 2 + 4 = 129.
    return textWidth + 2 * kLineEditTextMargin + margins.left() + margins.right() +
           option.rect.width() - contents.width();
}

// A field at least as wide as its hint (the format it takes) needs.
QLineEdit* filterField(QWidget* parent, const char* objectName, const QString& accessibleName,
                       const QString& placeholder) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(accessibleName);
    field->setPlaceholderText(placeholder);
    field->setMinimumWidth(std::max(field->sizeHint().width(), widthShowing(*field, placeholder)));
    return field;
}

// The default chooser. A cancelled dialog returns an empty string, which is what chooseAndExport
// takes as a cancel. As a free function it has no tr of its own and names the window's context
// instead.
QString chooseCsvWithDialog(QWidget* parent) {
    return QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("kestrix::HistoryWindow", "Export History"), QString(),
        QCoreApplication::translate("kestrix::HistoryWindow", "CSV files (*.csv);;All files (*)"));
}

} // namespace

HistoryWindow::HistoryWindow(std::filesystem::path file, QWidget* parent)
    : QWidget(parent, Qt::Window), file_(std::move(file)), model_(new HistoryModel(this)),
      changes_(new QStandardItemModel(0, 4, this)), records_(new QTableView(this)),
      changeView_(new QTableView(this)),
      since_(filterField(this, "HistorySince", tr("Since"), tr("YYYY-MM-DD[THH:MM]"))),
      until_(filterField(this, "HistoryUntil", tr("Until"), tr("YYYY-MM-DD[THH:MM]"))),
      port_(filterField(this, "HistoryPort", tr("Port"), tr("Com number or path"))),
      unit_(filterField(this, "HistoryUnit", tr("Unit"), tr("Part of the unit label"))),
      action_(new QComboBox(this)), note_(new QLabel(this)), details_(new QLabel(this)),
      chooseCsv_(chooseCsvWithDialog) {
    setObjectName(QStringLiteral("History"));
    setWindowTitle(tr("Kestrix - History"));
    changes_->setHorizontalHeaderLabels({tr("Index"), tr("Field"), tr("Old"), tr("New")});
    // The order of these steps matters: the layout gives the views their models, the connection
    // must stand before refresh so that a note the model sends while reading is shown, and
    // startWidth measures columns that refresh has just sized.
    buildLayout();
    connect(model_, &HistoryModel::noteChanged, note_, &QLabel::setText);
    refresh();
    resize(startWidth(), kStartSize.height());
}

void HistoryWindow::buildLayout() {
    records_->setObjectName(QStringLiteral("HistoryRecords"));
    records_->setAccessibleName(tr("History records"));
    records_->setModel(model_);
    records_->setSelectionBehavior(QAbstractItemView::SelectRows);
    records_->setSelectionMode(QAbstractItemView::SingleSelection);
    records_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    records_->verticalHeader()->hide();
    records_->horizontalHeader()->setStretchLastSection(true);
    records_->setWordWrap(false);
    records_->setTextElideMode(Qt::ElideMiddle);
    // Must come after setModel, which gives the view a new selection model; one fetched earlier
    // would not be the one in use. The row in the signal is not needed, since showChanges asks the
    // view for its current index.
    connect(records_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &HistoryWindow::showChanges);
    changeView_->setObjectName(QStringLiteral("HistoryChanges"));
    changeView_->setAccessibleName(tr("Changes of the selected record"));
    changeView_->setModel(changes_);
    changeView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    changeView_->verticalHeader()->hide();
    changeView_->horizontalHeader()->setStretchLastSection(true);
    action_->setObjectName(QStringLiteral("HistoryAction"));
    action_->setAccessibleName(tr("Action"));
    // The item's data goes into the filter, not its text: "Any action" carries an empty string, so
    // its translation never reaches the filter.
    action_->addItem(tr("Any action"), QString());
    for (const char* action : kHistoryActions)
        action_->addItem(QString::fromLatin1(action), QString::fromLatin1(action));
    note_->setObjectName(QStringLiteral("HistoryNote"));
    note_->setAccessibleName(tr("History note"));
    note_->setWordWrap(true);
    details_->setObjectName(QStringLiteral("HistoryDetails"));
    details_->setAccessibleName(tr("Details of the selected record"));
    details_->setTextFormat(Qt::PlainText); // texts from the file, never markup
    details_->setWordWrap(true);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* apply = new QPushButton(tr("Filter"), this);
    apply->setObjectName(QStringLiteral("HistoryFilterbut"));
    apply->setAccessibleDescription(tr("Shows the records the fields describe"));
    connect(apply, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { refresh(); }); });
    // Return in a text field filters like the button. The action list has no such connection: a
    // choice there takes effect at the next refresh.
    for (QLineEdit* field : {since_, until_, port_, unit_})
        connect(field, &QLineEdit::returnPressed, this,
                [this] { runGuarded(this, [this] { refresh(); }); });
    auto* exportCsv = new QPushButton(tr("Export CSV..."), this);
    exportCsv->setObjectName(QStringLiteral("HistoryExportbut"));
    exportCsv->setAccessibleDescription(tr("Saves the records shown as a CSV file"));
    connect(exportCsv, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { chooseAndExport(); }); });

    auto* filters = new QHBoxLayout;
    const auto addField = [&](const QString& title, QWidget* field) {
        auto* label = new QLabel(title, this);
        // The buddy makes the letter after "&" in the title move the focus to the field, so
        // "&Since:" answers to Alt+S. Each title in the row therefore needs a letter of its own.
        label->setBuddy(field);
        filters->addWidget(label);
        filters->addWidget(field);
    };
    addField(tr("&Since:"), since_);
    addField(tr("&Until:"), until_);
    addField(tr("&Port:"), port_);
    addField(tr("U&nit:"), unit_);
    addField(tr("&Action:"), action_);
    filters->addWidget(apply);
    filters->addWidget(exportCsv);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(note_);
    // Records and changes share the spare height 3 to 1, so 400 spare pixels are split into about
    // 300 and 100. The note and the details have no stretch and take what their texts need.
    layout->addWidget(records_, 3);
    layout->addWidget(details_);
    layout->addWidget(changeView_, 1);
}

// Each column as wide as the records read and its title need, up to the
// widest a column grows.
void HistoryWindow::sizeColumns() {
    records_->resizeColumnsToContents();
    // In pixels: with an average character of 7 the limit is 280, so a column that asks for 500
    // gets 280 and one that asks for 90 keeps its 90.
    const int widest = kWidestColumnCharacters * records_->fontMetrics().averageCharWidth();
    for (int column = 0; column < HistoryModel::kColumnCount; ++column)
        records_->setColumnWidth(column, std::min(records_->columnWidth(column), widest));
}

// Wide enough to show every column beside the rows' scroll bar, within the
// screen.
int HistoryWindow::startWidth() const {
    const QMargins margins = layout()->contentsMargins();
    // The header's length is the sum of the column widths as they are now, so sizeColumns has to
    // run first; the constructor sees to it through refresh.
    const int columns = records_->horizontalHeader()->length() +
                        records_->verticalScrollBar()->sizeHint().width() +
                        2 * records_->frameWidth() + margins.left() + margins.right();
    // The screen has the last word: with columns needing 1100 and a screen 1024 wide, the widest
    // demand is 1100 and the window starts at 1024.
    const int wanted = std::max({kStartSize.width(), columns, minimumSizeHint().width()});
    return std::min(wanted, screen()->availableGeometry().width());
}

std::optional<HistoryFilter> HistoryWindow::filterOfFields() {
    HistoryFilter filter;
    // Reads one date field into a bound of the filter. A blank field counts as read and leaves the
    // bound as it was; a text that is no date puts the message in the note and gives false.
    const auto moment = [this](QLineEdit* field, bool endOfDay, std::string& into) {
        const std::string text = field->text().trimmed().toStdString();
        if (text.empty())
            return true;
        const auto read = historyMoment(text, endOfDay);
        if (!read)
            note_->setText(tr("\"%1\" is no date (YYYY-MM-DD, optionally with a time "
                              "THH:MM)")
                               .arg(field->text()));
        into = read.value_or(std::string());
        return read.has_value();
    };
    // The second field is not read when the first fails, so with two wrong dates the note names
    // the one in since.
    if (!moment(since_, false, filter.since) || !moment(until_, true, filter.until))
        return std::nullopt;
    const std::string port = port_->text().trimmed().toStdString();
    if (!port.empty()) {
        // The text itself decides which kind of port is meant: "12" becomes comNumber 12, while a
        // text toIntStrict throws on, such as "/dev/ttyUSB0", is kept as portPath. The exception
        // is the expected way to tell them apart and goes no further.
        try {
            filter.comNumber = toIntStrict(port);
        } catch (const std::exception&) {
            filter.portPath = port;
        }
    }
    filter.unitText = unit_->text().trimmed().toStdString();
    filter.action = action_->currentData().toString().toStdString();
    return filter;
}

// With no filter only the newest block of the history is read, so that a
// long history opens at once; a filter reads every record it takes.
void HistoryWindow::refresh() {
    // Cleared before anything is read: done later, it would wipe out the message of filterOfFields
    // or a note the model sends while it takes the records.
    note_->clear();
    const std::optional<HistoryFilter> filter = filterOfFields();
    // The note already names the text that does not read. The rows and shownFilter_ stay as they
    // were, so the table and an export still go by the same filter.
    if (!filter)
        return;
    try {
        // Blank fields and "Any action" leave the filter equal to a new one, which selects the
        // unfiltered reading.
        if (*filter == HistoryFilter{})
            model_->showAll(file_);
        else
            model_->showReading(readHistory(file_, *filter));
        // Reached only when the reading did not throw, so after a FileReadError an export still
        // uses the filter of the last reading that succeeded.
        shownFilter_ = *filter;
    } catch (const FileReadError& error) {
        note_->setText(
            tr("The history cannot be read: %1").arg(QString::fromStdString(error.what())));
    }
    sizeColumns();
    // A model that is reset drops the current row without sending currentRowChanged, so the
    // details and changes are brought up to date here by a direct call.
    showChanges();
}

// The status text of the selected record above its changes, and its error
// where that says more.
void HistoryWindow::showDetails(const HistoryRecord& record) {
    QStringList lines;
    const QString status = historyStatusText(record);
    if (!status.isEmpty())
        lines << tr("Status: %1").arg(status);
    const QString error = QString::fromStdString(record.error).trimmed();
    // Where the status text is the error itself, a second line would repeat it. Both are compared
    // in the form shown, the error without the blanks around it.
    if (!error.isEmpty() && error != status)
        lines << tr("Error: %1").arg(error);
    details_->setText(lines.join(QLatin1Char('\n')));
}

void HistoryWindow::showChanges() {
    // Removes the rows rather than clearing the model, which would also drop the header labels set
    // in the constructor. It comes before the checks below, so that each early return leaves both
    // views empty instead of showing the record selected before.
    changes_->removeRows(0, changes_->rowCount());
    details_->clear();
    const QModelIndex current = records_->currentIndex();
    if (!current.isValid())
        return;
    const HistoryRecord* record = model_->recordAt(current.row());
    if (!record)
        return;
    showDetails(*record);
    // A record may carry no list of changes; its details are shown all the same.
    if (!record->changes)
        return;
    // The model takes ownership of the items given to appendRow. A change without an index gets an
    // empty first cell, so the other three stay under their titles.
    for (const HistoryChange& change : *record->changes)
        changes_->appendRow(
            {new QStandardItem(change.index ? QString::number(*change.index) : QString()),
             new QStandardItem(QString::fromStdString(change.field)),
             new QStandardItem(QString::fromStdString(change.oldValue)),
             new QStandardItem(QString::fromStdString(change.newValue))});
}

void HistoryWindow::chooseAndExport() {
    // The result of exportCsv can be dropped here, because it has already shown a box wherever it
    // returns false.
    if (const QString path = chooseCsv_(this); !path.isEmpty())
        exportCsv(path);
}

// Unfiltered, the view has read only the blocks scrolled to: every record of
// the filter shown is read again, newest first as the view lists them.
std::vector<HistoryRecord> HistoryWindow::recordsShown() const {
    // The file is read as it is now, so records added since the last refresh are exported too
    // where the filter takes them.
    std::vector<HistoryRecord> records = recordsOf(readHistory(file_, shownFilter_));
    std::reverse(records.begin(), records.end());
    return records;
}

bool HistoryWindow::exportCsv(const QString& path) {
    std::vector<HistoryRecord> records;
    try {
        // The records are read before path is touched: when the history cannot be read, a file
        // already there keeps its contents.
        records = recordsShown();
    } catch (const FileReadError& error) {
        showWarningBox(
            this, tr("Could not export the history: %1").arg(QString::fromStdString(error.what())));
        return false;
    }
    if (const auto problem = replaceFile(filesystemPath(path), historyCsv(records))) {
        // Path and reason go into one arg call, so that a "%2" in a file name is not taken for the
        // place of the reason.
        showWarningBox(this,
                       tr("Could not export the history to %1: %2")
                           .arg(qtPath(problem->path), QString::fromStdString(problem->reason)));
        return false;
    }
    return true;
}

} // namespace kestrix
