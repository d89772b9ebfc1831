#pragma once

#include "line_error.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

// One record of a comma-separated text (RFC 4180): its fields, unquoted, and
// the line it starts on (from 1). A quoted field may span lines.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;

    // A line with nothing on it, or nothing but separators.
    bool isBlank() const;
};

// Splits a text into records, its fields apart by separator (a comma, or the
// semicolon that spreadsheets write in locales whose decimal mark is a comma).
// Lines end in CRLF or LF; a final line without an end counts. Throws
// CsvSyntaxError at a quote that is never closed or a quote where none may
// stand.
std::vector<CsvRecord> readCsvRecords(std::string_view text, char separator);

// One record as a line ending in CRLF; a field that holds a comma, a quote, a
// line break or a blank at either end is quoted, its quotes doubled.
std::string csvLine(const std::vector<std::string>& fields);

// A quote out of place: the line it stands on and why it cannot be read.
class CsvSyntaxError : public LineError {
public:
    using LineError::LineError;
};

} // namespace kestrix
