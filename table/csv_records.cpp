/*
 * Reads CSV text in one forward pass and writes single records back as lines. The reading steps
 * share one position and one line count: a record takes a field, looks at the character where the
 * field stopped, and either goes on past a separator or skips the line end. The first quote out of
 * place throws, so no partial result is returned. Writing uses the comma whichever separator was
 * read.
 */
#include "csv_records.h"

#include "translatable.h"

#include <algorithm>

namespace kestrix {
namespace {

// Why a line is no CSV, in a pattern the window translates.
Phrase csvProblem(const char* pattern) {
    return {"kestrix::TableFile", pattern, {}};
}

constexpr char kSeparator = ',';
constexpr char kQuote = '"';
constexpr std::string_view kLineEnd = "\r\n";

// Reads the records of one text, character by character, keeping count of
// the line it stands on.
class CsvReader {
public:
    CsvReader(std::string_view text, char separator)
        : text_(text), separator_(separator), fieldEnds_{separator, '\r', '\n'} {}

    std::vector<CsvRecord> records() {
        std::vector<CsvRecord> all;
        // A line end at the very end of the text starts no further record, and an empty text gives
        // none. An empty line in between gives a record with one empty field.
        while (at_ < text_.size())
            all.push_back(record());
        return all;
    }

private:
    CsvRecord record() {
        // The line is noted before any field is read, since a quoted field may move line_ on.
        CsvRecord record{line_, {}};
        for (;;) {
            record.fields.push_back(field());
            if (at_ >= text_.size())
                return record;
            if (text_[at_] == separator_) {
                // After a separator a field is due even at the end of the text, so "a," gives two
                // fields, the second empty.
                ++at_;
                continue;
            }
            skipLineEnd();
            return record;
        }
    }

    std::string field() {
        // Only a quote as the very first character opens a quoted field; after a blank it is an
        // error.
        if (at_ < text_.size() && text_[at_] == kQuote)
            return quotedField();
        // fieldEnds_ has no terminating NUL, so its length must be given.
        const std::size_t end =
            std::min(text_.find_first_of(std::string_view(fieldEnds_, 3), at_), text_.size());
        const std::string_view plain = text_.substr(at_, end - at_);
        if (plain.find(kQuote) != std::string_view::npos)
            throw CsvSyntaxError(line_, csvProblem(KESTRIX_TRANSLATABLE(
                                            "kestrix::TableFile",
                                            "a quote stands inside a field that is not quoted")));
        at_ = end;
        return std::string(plain);
    }

    std::string quotedField() {
        // Kept for the error at the end, by which time line_ may have moved far past the opening
        // quote.
        const int opened = line_;
        std::string value;
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == kQuote) {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == kQuote) {
                    value.push_back(kQuote);
                    // Skips the first quote of a doubled pair and the loop skips the second, so
                    // "a""b" is read as a"b.
                    ++at_;
                    continue;
                }
                ++at_;
                expectFieldEnd();
                return value;
            }
            // Counting LF alone makes a CRLF inside quotes one line; both characters stay in the
            // value.
            if (c == '\n')
                ++line_;
            value.push_back(c);
        }
        throw CsvSyntaxError(opened, csvProblem(KESTRIX_TRANSLATABLE(
                                         "kestrix::TableFile", "a quoted field is never closed")));
    }

    void expectFieldEnd() const {
        if (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\r' &&
            text_[at_] != '\n')
            throw CsvSyntaxError(line_, csvProblem(KESTRIX_TRANSLATABLE(
                                            "kestrix::TableFile",
                                            "characters follow the closing quote of a field")));
    }

    // CRLF or LF; a lone CR ends a line too.
    void skipLineEnd() {
        // Called only while a CR or LF is at the position, so this first look needs no check
        // against the end.
        if (text_[at_] == '\r')
            ++at_;
        if (at_ < text_.size() && text_[at_] == '\n')
            ++at_;
        ++line_;
    }

    // Only a view: the caller's text must outlive the reader.
    std::string_view text_;
    char separator_;
    char fieldEnds_[3];
    std::size_t at_ = 0;
    int line_ = 1;
};

bool needsQuotes(const std::string& field) {
    // An empty field is written as nothing; returning here also keeps front and back from being
    // called on an empty string.
    if (field.empty())
        return false;
    return field.find_first_of(",\"\r\n") != std::string::npos || field.front() == ' ' ||
           field.back() == ' ';
}

std::string quoted(const std::string& field) {
    std::string out(1, kQuote);
    for (const char c : field) {
        if (c == kQuote)
            out.push_back(kQuote);
        out.push_back(c);
    }
    out.push_back(kQuote);
    return out;
}

} // namespace

bool CsvRecord::isBlank() const {
    // Quotes are gone by now, so a line of "","" counts as blank too.
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return f.empty(); });
}

std::vector<CsvRecord> readCsvRecords(std::string_view text, char separator) {
    return CsvReader(text, separator).records();
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t at = 0; at < fields.size(); ++at) {
        if (at > 0)
            line.push_back(kSeparator);
        line += needsQuotes(fields[at]) ? quoted(fields[at]) : fields[at];
    }
    return line.append(kLineEnd);
}

} // namespace kestrix
