/*
 * Presents the recorded actions as a read-only table, one row for each record, and words their
 * fields for the cells. The rows have one of two sources: showAll keeps only the places of the
 * lines in a file, and recordAt parses a line when a cell of it is first asked for, while
 * showReading keeps finished records. A non-empty places_ means that the file is the source. The
 * view then pulls in older rows through canFetchMore and fetchMore. Skipped lines and read
 * failures gather in a note, announced by noteChanged.
 */
#include "history_model.h"

#include "action_outcome.h"
#include "file_read.h"
#include "history_json.h"
#include "history_time.h"
#include "usb_identity.h"

#include <QStringList>

namespace kestrix {
namespace {

QString utf16Of(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The port whole, for the view to elide as its column allows: the Com number,
// the path and the USB adapter ("Com 1 /dev/ttyUSB0 usb:0403:6001:A12"). The
// history's table for a terminal cuts a long path; this one does not.
QString portText(const HistoryRecord& record) {
    // Parts that were not recorded are left out, so Com 3 on /dev/ttyS2 without an adapter reads
    // "Com 3 /dev/ttyS2".
    QStringList parts;
    if (record.comNumber)
        parts << QStringLiteral("Com %1").arg(*record.comNumber);
    if (!record.portPath.empty())
        parts << utf16Of(record.portPath);
    if (const auto& adapter = record.adapter)
        parts << utf16Of(identityText({adapter->vendorId, adapter->productId, adapter->serial}));
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char(' '));
}

QString operatorText(const HistoryRecord& record) {
    if (record.technician.empty())
        return utf16Of(record.account);
    // Both texts go into one arg call, which replaces the two places at once; with chained calls a
    // "%2" inside the technician's name would be replaced too. Technician "Tech" with account
    // "svc" gives "Tech (svc)".
    return QStringLiteral("%1 (%2)").arg(utf16Of(record.technician), utf16Of(record.account));
}

// An outcome as one word of the window's language, translated from its
// English word.
const char* shownOutcome(Outcome outcome) {
    // There is no default case, so that a compiler can warn when a new outcome is not handled.
    // Unexpected leaves the switch for the last return, which also serves a value outside the
    // enumeration.
    switch (outcome) {
    case Outcome::Success:
        return QT_TRANSLATE_NOOP("kestrix::HistoryModel", "success");
    case Outcome::Unexpected:
        break;
    case Outcome::Usage:
        return QT_TRANSLATE_NOOP("kestrix::HistoryModel", "usage");
    case Outcome::Port:
        return QT_TRANSLATE_NOOP("kestrix::HistoryModel", "port");
    case Outcome::Device:
        return QT_TRANSLATE_NOOP("kestrix::HistoryModel", "device");
    case Outcome::Data:
        return QT_TRANSLATE_NOOP("kestrix::HistoryModel", "data");
    case Outcome::File:
        return QT_TRANSLATE_NOOP("kestrix::HistoryModel", "file");
    case Outcome::Stopped:
        return QT_TRANSLATE_NOOP("kestrix::HistoryModel", "stopped");
    }
    return QT_TRANSLATE_NOOP("kestrix::HistoryModel", "unexpected");
}

// The record's outcome in the window's language; a word that names no
// outcome (a later version's) is shown as it is.
QString outcomeText(const std::string& word) {
    if (const std::optional<Outcome> outcome = outcomeOfWord(word))
        return QCoreApplication::translate("kestrix::HistoryModel", shownOutcome(*outcome));
    return utf16Of(word);
}

QString columnText(const HistoryRecord& record, int column) {
    switch (column) {
    case HistoryModel::kTimeColumn:
        return utf16Of(recordedLocalTime(record.time, record.utcOffset));
    case HistoryModel::kActionColumn:
        return utf16Of(record.action);
    case HistoryModel::kOutcomeColumn:
        return outcomeText(record.outcome);
    case HistoryModel::kPortColumn:
        return portText(record);
    case HistoryModel::kSiteColumn:
        return utf16Of(record.site);
    case HistoryModel::kUnitColumn:
        return utf16Of(record.unit);
    case HistoryModel::kOperatorColumn:
        return operatorText(record);
    case HistoryModel::kCountsColumn:
        return historyCountsText(record);
    }
    return {};
}

// The whole text of a cell, which a narrow column elides; the outcome's tells
// how the action ended in the words recorded.
QString toolTipText(const HistoryRecord& record, int column) {
    if (column == HistoryModel::kOutcomeColumn)
        return historyStatusText(record);
    return columnText(record, column);
}

} // namespace

QString historyStatusText(const HistoryRecord& record) {
    // Trimming comes before the test, so a status of blanks alone counts as none and the error
    // text is shown.
    const QString status = utf16Of(record.status).trimmed();
    return status.isEmpty() ? utf16Of(record.error) : status;
}

QString historyCountsText(const HistoryRecord& record) {
    // The tests ask whether a count was recorded, not whether it is above zero: 12 received and 0
    // accepted, with nothing recorded as sent, gives "12 received, 0 accepted".
    QStringList counts;
    if (record.recordsReceived)
        counts << QCoreApplication::translate("kestrix::HistoryModel", "%1 received")
                      .arg(*record.recordsReceived);
    if (record.recordsSent)
        counts << QCoreApplication::translate("kestrix::HistoryModel", "%1 sent")
                      .arg(*record.recordsSent);
    if (record.recordsAccepted)
        counts << QCoreApplication::translate("kestrix::HistoryModel", "%1 accepted")
                      .arg(*record.recordsAccepted);
    return counts.join(QStringLiteral(", "));
}

HistoryModel::HistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistoryModel::showAll(const std::filesystem::path& file) {
    // The first block is read before the model is touched, so if reading throws, the rows shown so
    // far stay and the caller gets the exception.
    HistoryFromEnd fromEnd(file);
    HistoryLinesFound newest = fromEnd.readBack();
    beginResetModel();
    clearRows();
    file_ = file;
    unread_ = std::move(fromEnd);
    endResetModel();
    // Waits for the end of the reset because addRows announces its own insertion, which must not
    // be nested in a reset.
    addRows(std::move(newest));
    // addRows stays silent when no line was skipped, so this signal is what clears the note of the
    // rows shown before.
    emit noteChanged(note());
}

void HistoryModel::showReading(const HistoryReading& reading) {
    beginResetModel();
    clearRows();
    // Runs backwards, so the last entry becomes row 0. places_ stays empty, which makes rowCount
    // and recordAt use taken_, and with no unread_ nothing more is fetched.
    for (auto entry = reading.entries.rbegin(); entry != reading.entries.rend(); ++entry)
        taken_.push_back(entry->record);
    // Only the first skipped line's message goes into the note.
    if (!reading.skipped.empty())
        readingNote_ = QString::fromStdString(reading.skipped.front());
    endResetModel();
    emit noteChanged(note());
}

// Call only between beginResetModel and endResetModel, as the rows vanish here without a word to
// the views. parsed_ is keyed by row number and has to go with them, or new rows would show old
// records.
void HistoryModel::clearRows() {
    unread_.reset();
    places_.clear();
    parsed_.clear();
    taken_.clear();
    damagedLines_ = 0;
    tornLastLine_ = false;
    readingNote_.clear();
}

// Older rows go below those shown.
void HistoryModel::addRows(HistoryLinesFound found) {
    if (!found.records.empty()) {
        const int first = rowCount();
        // The last row is inclusive: with 200 rows shown and 50 found, rows 200 to 249 are
        // announced. An empty block would give a last row before the first, hence the test above.
        beginInsertRows({}, first, first + static_cast<int>(found.records.size()) - 1);
        places_.insert(places_.end(), found.records.begin(), found.records.end());
        endInsertRows();
    }
    if (found.damaged == 0 && !found.tornLast)
        return;
    // The count adds up over the blocks read, so the note covers the part of the file read so far
    // and can change as the view scrolls.
    damagedLines_ += found.damaged;
    tornLastLine_ = tornLastLine_ || found.tornLast;
    emit noteChanged(note());
}

QString HistoryModel::note() const {
    QStringList sentences;
    if (tornLastLine_)
        sentences << tr("The last line holds no record (a write was cut short) and is skipped.");
    if (damagedLines_ == 1)
        sentences << tr("1 line holding no record is skipped.");
    else if (damagedLines_ > 1)
        sentences << tr("%1 lines holding no record are skipped.").arg(damagedLines_);
    if (!readingNote_.isEmpty())
        sentences << readingNote_;
    return sentences.join(QLatin1Char(' '));
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const {
    // Only the invisible root has rows, so a valid parent never has more. unread_ is empty after
    // showReading and after a failed read.
    return !parent.isValid() && unread_ && !unread_->reachedStart();
}

void HistoryModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    try {
        addRows(unread_->readBack());
    } catch (const FileReadError& error) {
        // Without its reader canFetchMore answers false, so the view does not repeat the failing
        // read. The rows already shown stay.
        unread_.reset();
        readingNote_ = tr("The rest of the history cannot be read: %1")
                           .arg(QString::fromStdString(error.what()));
        emit noteChanged(note());
    }
}

// The row must lie within rowCount, which is not checked here. A line that cannot be read or
// parsed is remembered as an empty entry, so it is tried once and gives null from then on. The
// pointer leads into the model's own storage and must not be kept past clearRows.
const HistoryRecord* HistoryModel::recordAt(int row) const {
    if (places_.empty())
        return &taken_[static_cast<std::size_t>(row)];
    auto found = parsed_.find(row);
    if (found == parsed_.end()) {
        const auto line = readHistoryLineAt(file_, places_[static_cast<std::size_t>(row)]);
        found = parsed_.emplace(row, line ? readHistoryRecordLine(*line) : std::nullopt).first;
    }
    return found->second ? &*found->second : nullptr;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(places_.empty() ? taken_.size() : places_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const HistoryRecord* record = recordAt(index.row());
    // The row stays in place, since its number counts for the rows after it; the Action column
    // alone tells why the other cells are empty.
    if (!record)
        return index.column() == kActionColumn ? tr("(cannot be read again)") : QVariant();
    return role == Qt::ToolTipRole ? toolTipText(*record, index.column())
                                   : columnText(*record, index.column());
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Indexed by section number, so the titles must stand in the order of the column constants
    // that columnText uses. They are only marked here; tr translates them on return.
    static const char* const kTitles[kColumnCount] = {
        QT_TR_NOOP("Time"), QT_TR_NOOP("Action"), QT_TR_NOOP("Outcome"),  QT_TR_NOOP("Port"),
        QT_TR_NOOP("Site"), QT_TR_NOOP("Unit"),   QT_TR_NOOP("Operator"), QT_TR_NOOP("Records")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount)
        return {};
    return tr(kTitles[section]);
}

} // namespace kestrix
