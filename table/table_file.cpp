// The table file: a whole device image as comma-separated text (RFC 4180,
// UTF-8, CRLF line ends), made to be prepared and checked in a spreadsheet.
//
// Two sections, each with its own header row, apart by one blank line:
//
//   index,transmitter id,capcode,text,rate,disabled,pendant
//   0,1234567,0012345,Front door,slow,0,0
//   12,70000,0012346,"Kitchen, ""back""",fast,1,0
//   301,16777215,0012399,XEP pendant,3,0,1
//
//   setting,value
//   fault hours,12
//   level 1,1234567
//   level 2,
//   version 2.4,1
//
// Entries: one row for each index whose entry is not in its initial state
// (rate code 0, both flags 0, three empty texts), in index order, so that a
// sparse table stays short and every row is one transmitter. The rate is a
// word (slow, medium, fast, none), which reads better than the device's codes
// 4, 2, 1 and 0; any other code a device can hold stays exact as its number.
// Flags are 0 or 1. Texts are the table's Windows-1252 bytes as UTF-8, with
// every control byte a device may have sent written as its picture (ESC as
// U+241B and so on), so that a file shows it and reads it back exactly; and a
// cell that a spreadsheet would run as a formula is written with an apostrophe
// in front (cell_text.h). A capcode or ID cell loses any leading apostrophe on
// reading, as spreadsheets keep leading zeros behind one ('0012345), so one
// that begins with an apostrophe itself is written with one more.
//
// Settings: one row each, named, so that a spreadsheet shows them as a small
// table of their own and their order does not matter. Keeping them out of the
// entry rows leaves the entry columns the same for every row.
//
// Reading is strict and all-or-nothing: every row and field is checked
// against what the table can hold, and the first fault throws TableFileError
// with its line. A file takes whatever a download can bring, control bytes
// included; whether an entry can be sent is the send's own check. Header
// names are matched without regard to case, a UTF-8 byte order mark at the
// start is skipped, trailing empty fields (spreadsheets pad short rows) are
// ignored, and a file whose first line is the entry header separated by
// semicolons is read with semicolons throughout.

#include "table_file.h"

#include "cell_text.h"
#include "codepage.h"
#include "csv_records.h"
#include "file_read.h"
#include "message_quote.h"
#include "number_text.h"
#include "rate_words.h"
#include "utf8_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

namespace kestrix {
namespace {

const std::vector<std::string> kEntryHeader = {"index", "transmitter id", "capcode", "text",
                                               "rate",  "disabled",       "pendant"};
const std::vector<std::string> kSettingsHeader = {"setting", "value"};

enum EntryColumn : std::size_t {
    kIndex,
    kTransmitterId,
    kCapcode,
    kText,
    kRate,
    kDisabled,
    kPendant
};

constexpr std::string_view kFaultHoursName = "fault hours";
constexpr std::string_view kLevel1Name = "level 1";
constexpr std::string_view kLevel2Name = "level 2";
constexpr std::string_view kVersion24Name = "version 2.4";
constexpr std::array<std::string_view, 4> kSettingNames = {kFaultHoursName, kLevel1Name,
                                                           kLevel2Name, kVersion24Name};

// An escalation capcode as its edit holds it: at most 7 characters.
constexpr std::size_t kLevelLength = 7;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kComma = ',';
constexpr char kSemicolon = ';';

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// ---- writing -------------------------------------------------------------

// Table bytes as the text of their cell.
std::string cellOf(std::string_view tableBytes) {
    return toUtf8(withControlPictures(fromCodePage(tableBytes)));
}

std::string flagText(bool on) {
    return on ? "1" : "0";
}

bool isInitial(const TransmitterTable& table, int index) {
    return table.rate(index) == kRateNone && !table.disabled(index) && !table.pendant(index) &&
           table.capcode(index).empty() && table.text(index).empty() &&
           table.transmitterId(index).empty();
}

// The cells of an entry's row, each guarded against being run as a formula
// (numbers and words need no guard).
std::vector<std::string> entryRow(const TransmitterTable& table, int index) {
    return {std::to_string(index),
            guardedCodeCell(cellOf(table.transmitterId(index))),
            guardedCodeCell(cellOf(table.capcode(index))),
            guardedCell(cellOf(table.text(index))),
            rateWord(table.rate(index)),
            flagText(table.disabled(index)),
            flagText(table.pendant(index))};
}

// ---- checking the settings (both ways) -------------------------------------

std::optional<std::string> faultHoursProblem(std::string_view text) {
    if (!parseStrictInt(text))
        return "the fault time " + quotedForMessage(text) + " is not a whole number of hours";
    return std::nullopt;
}

std::optional<std::string> levelProblem(std::string_view name, std::string_view text) {
    if (text.size() > kLevelLength)
        return "the " + std::string(name) + " capcode " + quotedForMessage(text) +
               " is longer than 7 characters";
    if (!text.empty() && !parseStrictInt(text))
        return "the " + std::string(name) + " capcode " + quotedForMessage(text) +
               " is not a number";
    return std::nullopt;
}

// ---- reading -------------------------------------------------------------

// A record's cells, still guarded, without the empty ones a spreadsheet adds
// at its end.
std::vector<std::string> trimmedFields(const CsvRecord& record) {
    std::vector<std::string> fields = record.fields;
    while (!fields.empty() && fields.back().empty())
        fields.pop_back();
    return fields;
}

bool isHeader(const CsvRecord& record, const std::vector<std::string>& header) {
    const std::vector<std::string> fields = trimmedFields(record);
    if (fields.size() != header.size())
        return false;
    for (std::size_t at = 0; at < fields.size(); ++at)
        if (lowered(fields[at]) != header[at])
            return false;
    return true;
}

std::string separatorName(char separator) {
    return separator == kSemicolon ? "semicolons" : "commas";
}

// Reads the records of one file in order, each rule throwing at the line of
// the record it refuses.
class TableFileReader {
public:
    TableFileReader(std::vector<CsvRecord> records, char separator)
        : records_(std::move(records)), separator_(separator) {}

    DeviceImage image() {
        DeviceImage image;
        readEntryHeader();
        while (const CsvRecord* record = nextRecord()) {
            if (isHeader(*record, kSettingsHeader))
                break;
            readEntry(*record, image.table);
        }
        if (at_ > records_.size() || !isHeader(records_[at_ - 1], kSettingsHeader))
            fail(lastLine(), "the file has no settings section (a row \"setting,value\")");
        while (const CsvRecord* record = nextRecord())
            readSetting(*record, image.settings);
        checkEverySettingGiven();
        return image;
    }

private:
    [[noreturn]] static void fail(int line, const std::string& reason) {
        throw TableFileError(line, reason);
    }

    int lastLine() const { return records_.empty() ? 1 : records_.back().line; }

    // The next record that is not blank, or none at the end.
    const CsvRecord* nextRecord() {
        while (at_ < records_.size() && records_[at_].isBlank())
            ++at_;
        if (at_ >= records_.size()) {
            at_ = records_.size() + 1; // read to the end
            return nullptr;
        }
        return &records_[at_++];
    }

    void readEntryHeader() {
        if (records_.empty() || !isHeader(records_.front(), kEntryHeader))
            fail(1, "the first line is not the header "
                    "\"index,transmitter id,capcode,text,rate,disabled,pendant\"");
        at_ = 1;
    }

    // A row that is one field holding the other separator was written with a
    // separator other than the header row's.
    void checkSeparator(const std::vector<std::string>& fields) const {
        const char other = separator_ == kComma ? kSemicolon : kComma;
        if (fields.size() == 1 && fields.front().find(other) != std::string::npos)
            fail(line_, "the row is separated by " + separatorName(other) +
                            " but the header row by " + separatorName(separator_) +
                            "; a table file takes one separator throughout");
    }

    void readEntry(const CsvRecord& record, TransmitterTable& table) {
        line_ = record.line;
        const std::vector<std::string> fields = trimmedFields(record);
        checkSeparator(fields);
        if (fields.size() > kEntryHeader.size())
            fail(line_, "the row has more than " + std::to_string(kEntryHeader.size()) + " fields");
        std::vector<std::string> row = fields;
        row.resize(kEntryHeader.size());
        const int index = readIndex(unguardedCell(row[kIndex]));
        table.setTransmitterId(index,
                               readText("transmitter ID", unguardedCodeCell(row[kTransmitterId]),
                                        TransmitterTable::kTransmitterIdCapacity - 1));
        table.setCapcode(index, readText("capcode", unguardedCodeCell(row[kCapcode]),
                                         TransmitterTable::kCapcodeCapacity - 1));
        table.setText(index, readText("text", unguardedCell(row[kText]),
                                      TransmitterTable::kTextCapacity - 1));
        table.setRate(index, readRate(unguardedCell(row[kRate])));
        table.setDisabled(index, readFlag("disabled", unguardedCell(row[kDisabled])));
        table.setPendant(index, readFlag("pendant", unguardedCell(row[kPendant])));
    }

    int readIndex(const std::string& field) {
        const bool digits = !field.empty() && field.size() <= 3 &&
                            std::all_of(field.begin(), field.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
        if (!digits || !TransmitterTable::isIndex(std::stoi(field)))
            fail(line_, "the index " + quotedForMessage(field) + " is not a number from 0 to 309");
        const int index = std::stoi(field);
        if (const auto seen = indexLines_.find(index); seen != indexLines_.end())
            fail(line_, "index " + std::to_string(index) +
                            " appears a second time (first on line " +
                            std::to_string(seen->second) + ")");
        indexLines_[index] = line_;
        return index;
    }

    // A text as the table holds it: Windows-1252 bytes, at most maxLength,
    // control pictures as the control bytes they stand for.
    std::string readText(const std::string& name, const std::string& field,
                         std::size_t maxLength) const {
        const std::optional<std::u16string> cell = fromUtf8(field);
        if (!cell)
            fail(line_, "the " + name + " is not valid UTF-8");
        const std::u16string text = withoutControlPictures(*cell);
        if (const auto unstorable = firstUnstorableCharacter(text))
            fail(line_, "the " + name + " " + quotedForMessage(field) + " holds " +
                            characterForMessage(unstorable->codePoint) + " (character " +
                            std::to_string(unstorable->position) +
                            "), which a table text in Windows-1252 cannot hold");
        const std::string bytes = toCodePage(text);
        if (bytes.size() > maxLength)
            fail(line_, "the " + name + " " + quotedForMessage(field) + " is longer than " +
                            std::to_string(maxLength) + " characters");
        return bytes;
    }

    std::int32_t readRate(const std::string& field) const {
        if (const auto code = rateOfWord(field))
            return *code;
        const auto code = parseStrictInt(field);
        if (!code)
            fail(line_, "the rate " + quotedForMessage(field) +
                            " is neither slow, medium, fast, none nor a rate code");
        return *code;
    }

    bool readFlag(const std::string& name, const std::string& field) const {
        if (field != "0" && field != "1")
            fail(line_, "the " + name + " flag " + quotedForMessage(field) + " is neither 0 nor 1");
        return field == "1";
    }

    void readSetting(const CsvRecord& record, GlobalSettings& settings) {
        line_ = record.line;
        const std::vector<std::string> fields = trimmedFields(record);
        checkSeparator(fields);
        if (fields.empty() || fields.size() > kSettingsHeader.size())
            fail(line_, "a settings row holds a name and a value");
        const std::string name = lowered(unguardedCell(fields[0]));
        const std::string cell = fields.size() > 1 ? fields[1] : std::string();
        const bool capcode = name == kLevel1Name || name == kLevel2Name;
        const std::string value = capcode ? unguardedCodeCell(cell) : unguardedCell(cell);
        if (std::find(kSettingNames.begin(), kSettingNames.end(), name) == kSettingNames.end())
            fail(line_, quotedForMessage(fields[0]) + " is not a setting");
        if (!givenSettings_.insert({name, line_}).second)
            fail(line_, "the setting " + quotedForMessage(name) + " is given a second time");
        storeSetting(name, value, settings);
    }

    void storeSetting(const std::string& name, const std::string& value,
                      GlobalSettings& settings) const {
        std::optional<std::string> problem;
        if (name == kFaultHoursName) {
            problem = faultHoursProblem(value);
            settings.faultHours = value;
        } else if (name == kLevel1Name) {
            problem = levelProblem(name, value);
            settings.level1 = value;
        } else if (name == kLevel2Name) {
            problem = levelProblem(name, value);
            settings.level2 = value;
        } else {
            settings.version24 = readFlag(name, value);
        }
        if (problem)
            fail(line_, *problem);
    }

    void checkEverySettingGiven() const {
        for (const std::string_view name : kSettingNames)
            if (givenSettings_.count(std::string(name)) == 0)
                fail(lastLine(), "the setting \"" + std::string(name) + "\" is missing");
    }

    std::vector<CsvRecord> records_;
    char separator_;
    std::size_t at_ = 0;
    int line_ = 0;
    std::map<int, int> indexLines_;
    std::map<std::string, int, std::less<>> givenSettings_;
};

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

// The separator of a file's fields: a semicolon when its first line is the
// entry header written with semicolons (as spreadsheets save CSV where the
// comma is the decimal mark), else a comma.
char separatorOf(std::string_view text) {
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    try {
        const std::vector<CsvRecord> records = readCsvRecords(firstLine, kSemicolon);
        if (!records.empty() && isHeader(records.front(), kEntryHeader))
            return kSemicolon;
    } catch (const CsvSyntaxError&) {
        // Not a header with semicolons: the comma reading names the fault.
    }
    return kComma;
}

} // namespace

const std::vector<std::string>& tableFileEntryColumns() {
    return kEntryHeader;
}

std::string writeTableFile(const DeviceImage& image) {
    std::string file = csvLine(kEntryHeader);
    int line = 1;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
        if (isInitial(image.table, index))
            continue;
        file += csvLine(entryRow(image.table, index));
        ++line;
    }
    const GlobalSettings& settings = image.settings;
    file += csvLine({}) + csvLine(kSettingsHeader);
    line += 2;
    const auto setting = [&](std::string_view name, const std::string& cell,
                             const std::optional<std::string>& problem) {
        ++line;
        if (problem)
            throw TableFileError(line, *problem);
        file += csvLine({std::string(name), cell});
    };
    setting(kFaultHoursName, guardedCell(settings.faultHours),
            faultHoursProblem(settings.faultHours));
    setting(kLevel1Name, guardedCodeCell(settings.level1),
            levelProblem(kLevel1Name, settings.level1));
    setting(kLevel2Name, guardedCodeCell(settings.level2),
            levelProblem(kLevel2Name, settings.level2));
    setting(kVersion24Name, flagText(settings.version24), std::nullopt);
    return file;
}

DeviceImage readTableFile(std::string_view text) {
    text = withoutByteOrderMark(text);
    try {
        const char separator = separatorOf(text);
        return TableFileReader(readCsvRecords(text, separator), separator).image();
    } catch (const CsvSyntaxError& error) {
        throw TableFileError(error.line(), error.reason());
    }
}

DeviceImage readTableFileStart(std::string_view start, const std::filesystem::path& source) {
    if (start.size() > kTableFileLimit)
        throw FileReadError({source, "the file is larger than 1 MB; a table file of all 310 "
                                     "entries needs about 30 KB, so this is no table file"});
    return readTableFile(start);
}

DeviceImage readTableFileAt(const std::filesystem::path& file) {
    return readTableFileStart(readFileStart(file, kTableFileLimit + 1), file);
}

} // namespace kestrix
