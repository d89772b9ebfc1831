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
//   label,value
//   site,St Mary's
//   unit,Ward 3 base unit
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
// Labels: the site and the unit, in a third section written only when one
// is set, so that a file without them stays as earlier versions wrote and
// read it (they refuse the section: its first row is no setting). Each is
// UTF-8 text without control characters, guarded like a text cell; a row
// left out reads as no label.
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
#include "entry_fields.h"
#include "file_read.h"
#include "message_quote.h"
#include "number_text.h"
#include "rate_words.h"
#include "translatable.h"
#include "utf8_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace kestrix {
namespace {

// "index" and the entry fields' names.
std::vector<std::string> entryHeaderNames() {
    std::vector<std::string> names{"index"};
    for (const EntryField& field : kEntryFields)
        names.emplace_back(field.name);
    return names;
}

const std::vector<std::string> kEntryHeader = entryHeaderNames();
const std::vector<std::string> kSettingsHeader = {"setting", "value"};
const std::vector<std::string> kLabelsHeader = {"label", "value"};
constexpr std::size_t kIndexColumn = 0;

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

// A cell that a spreadsheet would run as a formula, or take for a number,
// keeps its text behind an apostrophe; rates and flags need no guard.
std::string entryCell(const EntryField& field, const EntryValues& entry) {
    std::string text = fieldText(field, entry);
    if (field.kind != FieldKind::Text)
        return text;
    return field.numberLike ? guardedCodeCell(text) : guardedCell(text);
}

// The cells of an entry's row (numbers and words need no guard).
std::vector<std::string> entryRow(const TransmitterTable& table, int index) {
    const EntryValues entry = EntryValues::of(table, index);
    std::vector<std::string> row{std::to_string(index)};
    for (const EntryField& field : kEntryFields)
        row.push_back(entryCell(field, entry));
    return row;
}

// ---- checking the settings (both ways) -------------------------------------

// Why a file cannot be read or written, in a pattern the window translates.
Phrase problem(const char* pattern, std::vector<std::string> values = {}) {
    return {"kestrix::TableFile", pattern, std::move(values)};
}

std::optional<Phrase> faultHoursProblem(std::string_view text) {
    if (!parseStrictInt(text))
        return problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                            "the fault time %1 is not a whole number of hours"),
                       {quotedForMessage(text)});
    return std::nullopt;
}

std::optional<Phrase> levelProblem(std::string_view name, std::string_view text) {
    if (text.size() > kLevelLength)
        return problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                            "the %1 capcode %2 is longer than 7 characters"),
                       {std::string(name), quotedForMessage(text)});
    if (!text.empty() && !parseStrictInt(text))
        return problem(
            KESTRIX_TRANSLATABLE("kestrix::TableFile", "the %1 capcode %2 is not a number"),
            {std::string(name), quotedForMessage(text)});
    return std::nullopt;
}

// Why a setting's text cannot stand in a file; a flag always can.
std::optional<Phrase> settingProblem(const SettingField& field, const GlobalSettings& settings) {
    switch (field.kind) {
    case SettingKind::Hours:
        return faultHoursProblem(settings.*field.text);
    case SettingKind::Capcode:
        return levelProblem(field.name, settings.*field.text);
    case SettingKind::Flag:
        break;
    }
    return std::nullopt;
}

// A row whose separator is not the header row's.
constexpr char kSemicolonsAmongCommas[] = KESTRIX_TRANSLATABLE(
    "kestrix::TableFile", "the row is separated by semicolons but the header row by commas; a "
                          "table file takes one separator throughout");
constexpr char kCommasAmongSemicolons[] = KESTRIX_TRANSLATABLE(
    "kestrix::TableFile", "the row is separated by commas but the header row by semicolons; a "
                          "table file takes one separator throughout");

// A label that cannot stand in a file; why, in words that stay English.
Phrase labelRefused(std::string_view name, const std::string& why) {
    return problem(KESTRIX_TRANSLATABLE("kestrix::TableFile", "the %1 label %2"),
                   {std::string(name), why});
}

std::string settingCell(const SettingField& field, const GlobalSettings& settings) {
    switch (field.kind) {
    case SettingKind::Hours:
        return guardedCell(settings.*field.text);
    case SettingKind::Capcode:
        return guardedCodeCell(settings.*field.text);
    case SettingKind::Flag:
        break;
    }
    return flagText(settings.*field.flag);
}

const SettingField* settingNamed(std::string_view name) {
    const auto& fields = kSettingFields;
    const auto found =
        std::find_if(fields.begin(), fields.end(),
                     [name](const SettingField& field) { return field.name == name; });
    return found == fields.end() ? nullptr : &*found;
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

// Reads the records of one file in order, each rule throwing at the line of
// the record it refuses.
class TableFileReader {
public:
    TableFileReader(std::vector<CsvRecord> records, char separator)
        : records_(std::move(records)), separator_(separator) {}

    LabelledImage image() {
        LabelledImage labelled;
        DeviceImage& image = labelled.image;
        readEntryHeader();
        while (const CsvRecord* record = nextRecord()) {
            if (isHeader(*record, kSettingsHeader))
                break;
            readEntry(*record, image.table);
        }
        if (at_ > records_.size() || !isHeader(records_[at_ - 1], kSettingsHeader))
            fail(lastLine(), problem(KESTRIX_TRANSLATABLE(
                                 "kestrix::TableFile",
                                 "the file has no settings section (a row \"setting,value\")")));
        while (const CsvRecord* record = nextRecord()) {
            if (isHeader(*record, kLabelsHeader))
                break;
            readSetting(*record, image.settings);
        }
        checkEverySettingGiven();
        while (const CsvRecord* record = nextRecord())
            readLabel(*record, labelled.labels);
        return labelled;
    }

private:
    [[noreturn]] static void fail(int line, Phrase reason) {
        throw TableFileError(line, std::move(reason));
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
            fail(1, problem(KESTRIX_TRANSLATABLE(
                        "kestrix::TableFile",
                        "the first line is not the header "
                        "\"index,transmitter id,capcode,text,rate,disabled,pendant\"")));
        at_ = 1;
    }

    // A row that is one field holding the other separator was written with a
    // separator other than the header row's.
    void checkSeparator(const std::vector<std::string>& fields) const {
        const char other = separator_ == kComma ? kSemicolon : kComma;
        if (fields.size() == 1 && fields.front().find(other) != std::string::npos)
            fail(line_,
                 problem(other == kSemicolon ? kSemicolonsAmongCommas : kCommasAmongSemicolons));
    }

    void readEntry(const CsvRecord& record, TransmitterTable& table) {
        line_ = record.line;
        const std::vector<std::string> fields = trimmedFields(record);
        checkSeparator(fields);
        if (fields.size() > kEntryHeader.size())
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "the row has more than %1 fields"),
                                {std::to_string(kEntryHeader.size())}));
        std::vector<std::string> row = fields;
        row.resize(kEntryHeader.size());
        const int index = readIndex(unguardedCell(row[kIndexColumn]));
        EntryValues entry;
        for (std::size_t at = 0; at < kEntryFields.size(); ++at)
            readField(kEntryFields[at], row[kIndexColumn + 1 + at], entry);
        entry.storeInto(table, index);
    }

    void readField(const EntryField& field, const std::string& cell, EntryValues& entry) const {
        switch (field.kind) {
        case FieldKind::Text:
            entry.*field.text = readText(
                std::string(field.name),
                field.numberLike ? unguardedCodeCell(cell) : unguardedCell(cell), field.width);
            return;
        case FieldKind::Rate:
            entry.rate = readRate(unguardedCell(cell));
            return;
        case FieldKind::Flag:
            entry.*field.flag = readFlag(std::string(field.name), unguardedCell(cell));
            return;
        }
    }

    int readIndex(const std::string& field) {
        const bool digits = !field.empty() && field.size() <= 3 &&
                            std::all_of(field.begin(), field.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
        if (!digits || !TransmitterTable::isIndex(std::stoi(field)))
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "the index %1 is not a number from 0 to 309"),
                                {quotedForMessage(field)}));
        const int index = std::stoi(field);
        if (const auto seen = indexLines_.find(index); seen != indexLines_.end())
            fail(line_,
                 problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                              "index %1 appears a second time (first on line %2)"),
                         {std::to_string(index), std::to_string(seen->second)}));
        indexLines_[index] = line_;
        return index;
    }

    // A text as the table holds it: Windows-1252 bytes, at most maxLength,
    // control pictures as the control bytes they stand for.
    std::string readText(const std::string& name, const std::string& field,
                         std::size_t maxLength) const {
        const std::optional<std::u16string> cell = fromUtf8(field);
        if (!cell)
            fail(line_,
                 problem(KESTRIX_TRANSLATABLE("kestrix::TableFile", "the %1 is not valid UTF-8"),
                         {name}));
        const std::u16string text = withoutControlPictures(*cell);
        if (const auto unstorable = firstUnstorableCharacter(text))
            fail(line_,
                 problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                              "the %1 %2 holds %3 (character %4), which a table "
                                              "text in Windows-1252 cannot hold"),
                         {name, quotedForMessage(field), characterForMessage(unstorable->codePoint),
                          std::to_string(unstorable->position)}));
        const std::string bytes = toCodePage(text);
        if (bytes.size() > maxLength)
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "the %1 %2 is longer than %3 characters"),
                                {name, quotedForMessage(field), std::to_string(maxLength)}));
        return bytes;
    }

    std::int32_t readRate(const std::string& field) const {
        if (const auto code = rateOfWord(field))
            return *code;
        const auto code = parseStrictInt(field);
        if (!code)
            fail(line_,
                 problem(KESTRIX_TRANSLATABLE(
                             "kestrix::TableFile",
                             "the rate %1 is neither slow, medium, fast, none nor a rate code"),
                         {quotedForMessage(field)}));
        return *code;
    }

    bool readFlag(const std::string& name, const std::string& field) const {
        if (field != "0" && field != "1")
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "the %1 flag %2 is neither 0 nor 1"),
                                {name, quotedForMessage(field)}));
        return field == "1";
    }

    void readSetting(const CsvRecord& record, GlobalSettings& settings) {
        line_ = record.line;
        const std::vector<std::string> fields = trimmedFields(record);
        checkSeparator(fields);
        if (fields.empty() || fields.size() > kSettingsHeader.size())
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "a settings row holds a name and a value")));
        const std::string name = lowered(unguardedCell(fields[0]));
        const SettingField* field = settingNamed(name);
        if (!field)
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile", "%1 is not a setting"),
                                {quotedForMessage(fields[0])}));
        if (!givenSettings_.insert({name, line_}).second)
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "the setting %1 is given a second time"),
                                {quotedForMessage(name)}));
        const std::string cell = fields.size() > 1 ? fields[1] : std::string();
        storeSetting(*field,
                     field->kind == SettingKind::Capcode ? unguardedCodeCell(cell)
                                                         : unguardedCell(cell),
                     settings);
    }

    void storeSetting(const SettingField& field, const std::string& value,
                      GlobalSettings& settings) const {
        if (field.kind == SettingKind::Flag) {
            settings.*field.flag = readFlag(std::string(field.name), value);
            return;
        }
        settings.*field.text = value;
        if (auto refused = settingProblem(field, settings))
            fail(line_, std::move(*refused));
    }

    void readLabel(const CsvRecord& record, TableLabels& labels) {
        line_ = record.line;
        const std::vector<std::string> fields = trimmedFields(record);
        checkSeparator(fields);
        if (fields.empty() || fields.size() > kLabelsHeader.size())
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "a labels row holds a name and a value")));
        const std::string name = lowered(unguardedCell(fields[0]));
        std::string* label = name == "site"   ? &labels.site
                             : name == "unit" ? &labels.unit
                                              : nullptr;
        if (label == nullptr)
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "%1 is not a label (site or unit)"),
                                {quotedForMessage(fields[0])}));
        if (!givenLabels_.insert(name).second)
            fail(line_, problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                     "the label %1 is given a second time"),
                                {quotedForMessage(name)}));
        *label = fields.size() > 1 ? unguardedCell(fields[1]) : std::string();
        if (const auto refused = labelProblem(*label))
            fail(line_, labelRefused(name, *refused));
    }

    void checkEverySettingGiven() const {
        for (const SettingField& field : kSettingFields)
            if (givenSettings_.count(std::string(field.name)) == 0)
                fail(lastLine(), problem(KESTRIX_TRANSLATABLE("kestrix::TableFile",
                                                              "the setting \"%1\" is missing"),
                                         {std::string(field.name)}));
    }

    std::vector<CsvRecord> records_;
    char separator_;
    std::size_t at_ = 0;
    int line_ = 0;
    std::map<int, int> indexLines_;
    std::map<std::string, int, std::less<>> givenSettings_;
    std::set<std::string> givenLabels_;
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

std::string writeTableFile(const DeviceImage& image, const TableLabels& labels) {
    std::string file = csvLine(kEntryHeader);
    int line = 1;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
        if (EntryValues::of(image.table, index) == EntryValues{})
            continue;
        file += csvLine(entryRow(image.table, index));
        ++line;
    }
    file += csvLine({}) + csvLine(kSettingsHeader);
    line += 2;
    for (const SettingField& field : kSettingFields) {
        ++line;
        if (auto refused = settingProblem(field, image.settings))
            throw TableFileError(line, std::move(*refused));
        file += csvLine({std::string(field.name), settingCell(field, image.settings)});
    }
    if (labels.empty())
        return file;
    file += csvLine({}) + csvLine(kLabelsHeader);
    line += 2;
    for (const auto& [name, label] : {std::pair{"site", &labels.site}, {"unit", &labels.unit}}) {
        ++line;
        if (const auto refused = labelProblem(*label))
            throw TableFileError(line, labelRefused(name, *refused));
        file += csvLine({name, guardedCell(*label)});
    }
    return file;
}

LabelledImage readLabelledTableFile(std::string_view text) {
    text = withoutByteOrderMark(text);
    try {
        const char separator = separatorOf(text);
        return TableFileReader(readCsvRecords(text, separator), separator).image();
    } catch (const CsvSyntaxError& error) {
        throw TableFileError(error.line(), error.reasonPhrase());
    }
}

DeviceImage readTableFile(std::string_view text) {
    return readLabelledTableFile(text).image;
}

LabelledImage readLabelledTableFileStart(std::string_view start,
                                         const std::filesystem::path& source) {
    if (start.size() > kTableFileLimit)
        throw FileReadError({source, "the file is larger than 1 MB; a table file of all 310 "
                                     "entries needs about 30 KB, so this is no table file"});
    return readLabelledTableFile(start);
}

DeviceImage readTableFileStart(std::string_view start, const std::filesystem::path& source) {
    return readLabelledTableFileStart(start, source).image;
}

LabelledImage readLabelledTableFileAt(const std::filesystem::path& file) {
    return readLabelledTableFileStart(readFileStart(file, kTableFileLimit + 1), file);
}

DeviceImage readTableFileAt(const std::filesystem::path& file) {
    return readLabelledTableFileAt(file).image;
}

} // namespace kestrix
