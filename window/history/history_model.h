#pragma once

#include "history_from_end.h"
#include "history_log.h"
#include "history_record.h"

#include <QAbstractTableModel>

#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kestrix {

// The records of the programming history as rows, newest first: time on the
// recording clock, action, outcome (kestrix-cli's word, translated), port,
// site, unit, operator and counts; each cell's tooltip holds its whole text,
// the outcome's the status text.
// Unfiltered, the history file is read from its end a block at a time, the
// older blocks as the view scrolls to them (fetchMore), and only where each
// record's line stands is kept; a row's record is parsed when it is first
// shown. So a long history opens at once and is never held whole. Lines that
// hold no record are skipped, and the note says so.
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

    // The newest records of the history file; the older ones come as the view
    // asks for them. Throws FileReadError when the file is there but cannot
    // be read.
    void showAll(const std::filesystem::path& file);
    // The records a filtered reading took.
    void showReading(const HistoryReading& reading);

    // What the reading skipped or could not read; empty when nothing.
    QString note() const;

    // The record of a row, parsed now if it was not yet; none when its line
    // can no longer be read (the file changed under the view).
    const HistoryRecord* recordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void noteChanged(const QString& note);

private:
    void clearRows();
    void addRows(HistoryLinesFound found);

    std::filesystem::path file_;
    std::optional<HistoryFromEnd> unread_; // none once all is read or a read failed
    std::vector<HistoryLinePlace> places_; // unfiltered rows, newest first
    mutable std::unordered_map<int, std::optional<HistoryRecord>> parsed_;
    std::vector<HistoryRecord> taken_; // a filtered reading's rows, newest first
    long long damagedLines_ = 0;
    bool tornLastLine_ = false;
    QString readingNote_; // a filtered reading's first skipped line, or a failed read
};

// How a record's action ended in the words recorded: the window's status text
// at the end, else the error; empty when the record holds neither.
QString historyStatusText(const HistoryRecord& record);

// The counts of a record in a few words: "310 received", "3 sent, 3 accepted".
QString historyCountsText(const HistoryRecord& record);

} // namespace kestrix
