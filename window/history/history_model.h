#pragma once

#include "history_log.h"
#include "history_record.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrix {

// The records of the programming history as rows, newest first: time on the
// recording clock, action, outcome, port, site, unit, operator and counts.
// The lines are only found when the history is read; a row's record is parsed
// when it is first shown, so that a long history opens at once. A line that
// holds no record shows as such.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        kTimeColumn,
        kActionColumn,
        kOutcomeColumn,
        kPortColumn,
        kSiteColumn,
        kUnitColumn,
        kOperatorColumn,
        kCountsColumn,
        kColumnCount
    };

    explicit HistoryModel(QObject* parent = nullptr);

    // Every line of the history file, found without parsing one. A last line
    // that holds no record (a write cut short) is left out; the words saying
    // so are returned. Throws FileReadError when the file is there but cannot
    // be read.
    std::optional<std::string> showAll(const std::filesystem::path& file);
    // The records a filtered reading took.
    void showReading(const HistoryReading& reading);

    // The record of a row, parsed now if it was not yet; none for a line that
    // holds no record.
    const std::optional<HistoryRecord>& recordAt(int row) const;
    // Every record shown, newest first, each parsed.
    std::vector<HistoryRecord> records() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Line {
        std::size_t start;
        std::size_t length;
    };

    std::string_view lineOf(int row) const;
    void replaceLines(std::string text, std::vector<Line> lines);

    std::string text_;
    std::vector<Line> lines_; // oldest first, as in the file
    mutable std::unordered_map<int, std::optional<HistoryRecord>> parsed_;
};

// The counts of a record in a few words: "310 received", "3 sent, 3 accepted".
QString historyCountsText(const HistoryRecord& record);

} // namespace kestrix
