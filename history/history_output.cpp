/*
 * Turns history records into text for people, either an aligned table of a few columns or CSV with
 * many more. The table keeps its rows until the text is asked for, because the width of a column
 * depends on all of them; a CSV row depends on its own record alone. A missing value becomes "-"
 * in most table columns and an empty cell in CSV. Free texts in the table pass through shown,
 * while CSV cells pass through guardedCell instead.
 */
#include "history_output.h"

#include "cell_text.h"
#include "csv_records.h"
#include "history_time.h"
#include "message_quote.h"

#include <algorithm>

namespace kestrix {

namespace {

// The separator goes in only once there is some text, so empty parts at the front bring none: "",
// "a", "b" gives the same as "a", "b".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text.append(separator);
        text.append(part);
    }
    return text;
}

// A text shown in a table: control characters written out, cut after 40
// characters, without the quotes of a message.
std::string shown(const std::string& text) {
    // Relies on quotedForMessage putting one quote at each end: a quoted text of 6 characters
    // keeps the 4 from position 1 on. A result without quotes would lose real characters here.
    const std::string quoted = quotedForMessage(text);
    return quoted.substr(1, quoted.size() - 2);
}

// For the table: 0 is shown as 0, and "-" stands only for a count the record does not have.
// optionalCount is its CSV counterpart, with an empty text instead.
std::string countText(const std::optional<std::int64_t>& count) {
    return count ? std::to_string(*count) : "-";
}

// The serial is added with its colon only when there is one: "usb:1234:5678:AB1" with it,
// "usb:1234:5678" without.
std::string adapterText(const HistoryAdapter& adapter) {
    std::string text = "usb:" + adapter.vendorId + ":" + adapter.productId;
    if (!adapter.serial.empty())
        text += ":" + adapter.serial;
    return text;
}

// A status of 0 is shown as well, since the test is for its presence: an outcome "ok" with status
// 0 gives "ok (0)".
std::string outcomeText(const HistoryRecord& record) {
    std::string text = record.outcome;
    if (record.exitStatus)
        text += " (" + std::to_string(*record.exitStatus) + ")";
    return text;
}

std::string labelsText(const HistoryRecord& record) {
    if (record.site.empty() && record.unit.empty())
        return "-";
    // Exactly one of the two is empty at this point, so putting them together gives the other,
    // without the slash.
    if (record.site.empty() || record.unit.empty())
        return shown(record.site + record.unit);
    // Each label is shortened on its own, so a long site cannot push the unit out of the cell.
    return shown(record.site) + " / " + shown(record.unit);
}

// "0" means a list without changes, "-" that the record has no list.
std::string changesCount(const HistoryRecord& record) {
    return record.changes ? std::to_string(record.changes->size()) : "-";
}

// Characters on the screen: UTF-8 bytes that begin a character.
std::size_t widthOf(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // In UTF-8 each byte after the first of a character has 10 as its top two bits, so those
        // are not counted: "é" is the two bytes C3 A9 and counts as 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string tableRows(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length: the widths grow to the longest row so far, never shrink, and
        // a new column starts at 0.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], widthOf(row[column]));
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            // The last cell is not padded, so that lines do not end in blanks. Before the others'
            // neighbours stand at least two spaces: in a column 9 wide, "Com 3" is followed by 9 -
            // 5 + 2 = 6. The subtraction cannot fall below zero, as the first pass took the
            // largest width over these same cells.
            if (column + 1 < row.size())
                line += std::string(widths[column] - widthOf(row[column]) + 2, ' ');
        }
        text += line + "\n";
    }
    return text;
}

std::string optionalNumber(const std::optional<int>& number) {
    return number ? std::to_string(*number) : std::string();
}

std::string optionalCount(const std::optional<std::int64_t>& count) {
    return count ? std::to_string(*count) : std::string();
}

// A missing list and an empty one both give an empty text here, unlike in changesCount.
std::string changesText(const HistoryRecord& record) {
    std::vector<std::string> changes;
    if (record.changes)
        for (const HistoryChange& change : *record.changes)
            changes.push_back(historyChangeText(change));
    return joined(changes, "; ");
}

// The indices a send did not write, "11 12 13"; empty for none.
std::string unwrittenText(const HistoryRecord& record) {
    std::vector<std::string> indices;
    if (record.unwritten)
        for (const int index : *record.unwritten)
            indices.push_back(std::to_string(index));
    return joined(indices, " ");
}

// Titles and cells are matched by position alone, and nothing checks it: a column added, removed
// or moved here needs the same change in csvCells.
const std::vector<std::string> kCsvTitles = {"time (UTC)",
                                             "UTC offset",
                                             "action",
                                             "outcome",
                                             "exit status",
                                             "status",
                                             "error",
                                             "program",
                                             "kestrix version",
                                             "account",
                                             "technician",
                                             "machine",
                                             "com",
                                             "port path",
                                             "adapter",
                                             "site",
                                             "unit",
                                             "records received",
                                             "records sent",
                                             "records accepted",
                                             "image sha256",
                                             "file path",
                                             "file sha256",
                                             "previous image sha256",
                                             "changes",
                                             "unwritten"};

// The texts are taken as the record holds them, without shown. They are not ready for output yet:
// historyCsvRow still passes each through guardedCell.
std::vector<std::string> csvCells(const HistoryRecord& record) {
    return {record.time,
            record.utcOffset,
            record.action,
            record.outcome,
            optionalNumber(record.exitStatus),
            record.status,
            record.error,
            record.program,
            record.kestrixVersion,
            record.account,
            record.technician,
            record.machine,
            optionalNumber(record.comNumber),
            record.portPath,
            record.adapter ? adapterText(*record.adapter) : std::string(),
            record.site,
            record.unit,
            optionalCount(record.recordsReceived),
            optionalCount(record.recordsSent),
            optionalCount(record.recordsAccepted),
            record.imageSha256,
            record.filePath,
            record.fileSha256,
            record.previousImageSha256,
            changesText(record),
            unwrittenText(record)};
}

} // namespace

// Parts the record lacks are left out, so "-" appears only when Com number, path and adapter are
// all missing, the same case in which portJson writes null.
std::string historyPortText(const HistoryRecord& record) {
    std::vector<std::string> parts;
    if (record.comNumber)
        parts.push_back("Com " + std::to_string(*record.comNumber));
    if (!record.portPath.empty())
        parts.push_back(shown(record.portPath));
    if (record.adapter)
        parts.push_back(shown(adapterText(*record.adapter)));
    return parts.empty() ? "-" : joined(parts, " ");
}

// With an index the text begins like "index 12 "; without one it begins with the field. The values
// are quoted, so an empty old or new value can still be seen.
std::string historyChangeText(const HistoryChange& change) {
    std::string text = change.index ? "index " + std::to_string(*change.index) + " " : "";
    return text + change.field + ": " + quotedForMessage(change.oldValue) + " -> " +
           quotedForMessage(change.newValue);
}

// The titles are an ordinary first row, so they count towards the widths, and a table without
// records is the title line alone. The cells in add must keep this order.
HistoryTable::HistoryTable()
    : rows_{{"Time", "Action", "Outcome", "Port", "Site / Unit", "Recv/Sent/Acc", "Changes",
             "Image"}} {}

// The time is shown with the offset stored in the record, not that of the reader's machine. Of the
// image hash only the first 12 characters are shown, enough to compare by eye.
void HistoryTable::add(const HistoryRecord& record) {
    rows_.push_back({recordedLocalTime(record.time, record.utcOffset), shown(record.action),
                     shown(outcomeText(record)), historyPortText(record), labelsText(record),
                     countText(record.recordsReceived) + "/" + countText(record.recordsSent) + "/" +
                         countText(record.recordsAccepted),
                     changesCount(record),
                     record.imageSha256.empty() ? "-" : shown(record.imageSha256.substr(0, 12))});
}

// Works the widths out anew at each call and leaves the rows alone, so more records may be added
// afterwards and the text asked for again.
std::string HistoryTable::text() const {
    return tableRows(rows_);
}

std::string historyTable(const std::vector<HistoryRecord>& records) {
    HistoryTable table;
    for (const HistoryRecord& record : records)
        table.add(record);
    return table.text();
}

std::string historyCsvTitles() {
    return csvLine(kCsvTitles);
}

// Guarding comes before csvLine, so that it works on the plain text of a cell and not on text
// already put into CSV form.
std::string historyCsvRow(const HistoryRecord& record) {
    std::vector<std::string> cells = csvCells(record);
    for (std::string& cell : cells)
        cell = guardedCell(cell);
    return csvLine(cells);
}

// Nothing is put between the rows here, so the line ends have to come from csvLine. Without
// records the result is the titles alone.
std::string historyCsv(const std::vector<HistoryRecord>& records) {
    std::string text = historyCsvTitles();
    for (const HistoryRecord& record : records)
        text += historyCsvRow(record);
    return text;
}

} // namespace kestrix
