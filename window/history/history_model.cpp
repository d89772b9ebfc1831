#include "history_model.h"

#include "file_read.h"
#include "history_json.h"
#include "history_output.h"
#include "history_time.h"

#include <QStringList>

#include <cstring>

namespace kestrix {
namespace {

QString utf16Of(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString operatorText(const HistoryRecord& record) {
    if (record.technician.empty())
        return utf16Of(record.account);
    return QStringLiteral("%1 (%2)").arg(utf16Of(record.technician), utf16Of(record.account));
}

QString columnText(const HistoryRecord& record, int column) {
    switch (column) {
    case HistoryModel::kTimeColumn:
        return utf16Of(recordedLocalTime(record.time, record.utcOffset));
    case HistoryModel::kActionColumn:
        return utf16Of(record.action);
    case HistoryModel::kOutcomeColumn:
        return utf16Of(record.status.empty() ? record.outcome : record.status).trimmed();
    case HistoryModel::kPortColumn:
        return utf16Of(historyPortText(record));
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

} // namespace

QString historyCountsText(const HistoryRecord& record) {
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

std::optional<std::string> HistoryModel::showAll(const std::filesystem::path& file) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(file, missing);
    std::string text = missing ? std::string() : readFileStart(file, size + 1);
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const void* end = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t stop =
            end ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data())
                : text.size();
        if (stop > start)
            lines.push_back({start, stop - start});
        start = stop + 1;
    }
    std::optional<std::string> torn;
    if (!lines.empty() && !readHistoryRecordLine(std::string_view(text).substr(
                              lines.back().start, lines.back().length))) {
        torn = "line " + std::to_string(lines.size()) +
               ", the last, holds no record (a write was cut short) and is skipped";
        lines.pop_back();
    }
    replaceLines(std::move(text), std::move(lines));
    return torn;
}

void HistoryModel::showReading(const HistoryReading& reading) {
    std::string text;
    std::vector<Line> lines;
    for (const HistoryEntry& entry : reading.entries) {
        lines.push_back({text.size(), entry.line.size()});
        text += entry.line;
    }
    replaceLines(std::move(text), std::move(lines));
}

void HistoryModel::replaceLines(std::string text, std::vector<Line> lines) {
    beginResetModel();
    text_ = std::move(text);
    lines_ = std::move(lines);
    parsed_.clear();
    endResetModel();
}

// Row 0 is the newest record: the file's last line.
std::string_view HistoryModel::lineOf(int row) const {
    const Line& line = lines_[lines_.size() - 1 - static_cast<std::size_t>(row)];
    return std::string_view(text_).substr(line.start, line.length);
}

const std::optional<HistoryRecord>& HistoryModel::recordAt(int row) const {
    const auto found = parsed_.find(row);
    if (found != parsed_.end())
        return found->second;
    return parsed_.emplace(row, readHistoryRecordLine(lineOf(row))).first->second;
}

std::vector<HistoryRecord> HistoryModel::records() const {
    std::vector<HistoryRecord> records;
    for (int row = 0; row < rowCount(); ++row)
        if (const auto& record = recordAt(row))
            records.push_back(*record);
    return records;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const auto& record = recordAt(index.row());
    if (!record)
        return index.column() == kActionColumn ? tr("(no record)") : QVariant();
    return columnText(*record, index.column());
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kTitles[kColumnCount] = {
        QT_TR_NOOP("Time"), QT_TR_NOOP("Action"), QT_TR_NOOP("Outcome"),  QT_TR_NOOP("Port"),
        QT_TR_NOOP("Site"), QT_TR_NOOP("Unit"),   QT_TR_NOOP("Operator"), QT_TR_NOOP("Records")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumnCount)
        return {};
    return tr(kTitles[section]);
}

} // namespace kestrix
