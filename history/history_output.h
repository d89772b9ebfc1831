#pragma once

#include "history_record.h"

#include <string>
#include <vector>

namespace kestrix {

// The history as people and spreadsheets read it.

// A record's port in a few words: "Com 1 /dev/ttyUSB0 usb:0403:6001:A12".
std::string historyPortText(const HistoryRecord& record);

// One change in words: index 5 text: "Kitchen" -> "Bedroom".
std::string historyChangeText(const HistoryChange& change);

// A table with a title row and one row for each record, its columns lined
// up: time as on the recording clock, action, outcome, port, site and unit,
// records received/sent/accepted, the count of changes and the start of the
// image's hash. Every text a file or a device brought is shown with its
// control characters written out, so that none steers the terminal.
std::string historyTable(const std::vector<HistoryRecord>& records);

// The table of historyTable built a record at a time: each keeps only the
// cells of its row, as the columns are lined up over every row.
class HistoryTable {
public:
    HistoryTable();
    void add(const HistoryRecord& record);
    std::string text() const;

private:
    std::vector<std::vector<std::string>> rows_; // the title row first
};

// The records as CSV (RFC 4180, CRLF): a title row, then one row for each
// record with every member of it, its changes in words in one cell, every
// cell guarded against spreadsheet formulas as table files guard theirs.
std::string historyCsv(const std::vector<HistoryRecord>& records);
// historyCsv's title row, and the row of one record, for a CSV written as
// the records are read.
std::string historyCsvTitles();
std::string historyCsvRow(const HistoryRecord& record);

} // namespace kestrix
