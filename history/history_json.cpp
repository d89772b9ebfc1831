/*
 * Turns a history record into one JSON object on a single line and reads such a line back. Writing
 * builds the nested parts as finished JSON texts and sets them into the outer object. Reading
 * parses the line, refuses it unless version, time and action hold, and then fills in the rest
 * leniently. The member names are spelled out on both sides, so they must change together. A
 * separate quick path picks the time out of the raw text and depends on the exact bytes the writer
 * puts first.
 */
#include "history_json.h"

#include "history_time.h"
#include "json_text.h"
#include "json_value.h"

#include <limits>

namespace kestrix {

namespace {

// The JSON text of a text that may be empty, and of a number that may be
// missing: null for none.
std::string jsonText(const std::string& text) {
    // The record does not tell an empty text from a missing one: both become null here, and textOf
    // gives an empty text for a member that holds no string.
    return text.empty() ? std::string(kJsonNull) : jsonString(text);
}

// The test is for a number being present, not for its value: a count of 0 is written as 0, and
// only a missing one as null.
std::string jsonCount(const std::optional<std::int64_t>& number) {
    return number ? jsonNumber(*number) : std::string(kJsonNull);
}

std::string portJson(const HistoryRecord& record) {
    // With none of the three known the whole port is null, not an object of nulls; readPort then
    // leaves the fields of a fresh record unset.
    if (!record.comNumber && record.portPath.empty() && !record.adapter)
        return std::string(kJsonNull);
    // Holds finished JSON, either the word null or an object, and so goes into the port object as
    // it is; passing it through jsonString would turn it into a quoted text.
    std::string adapter(kJsonNull);
    if (record.adapter)
        adapter = jsonObject({{"vendor", jsonString(record.adapter->vendorId)},
                              {"product", jsonString(record.adapter->productId)},
                              {"serial", jsonText(record.adapter->serial)}});
    return jsonObject(
        {{"com", record.comNumber ? jsonNumber(*record.comNumber) : std::string(kJsonNull)},
         {"path", jsonText(record.portPath)},
         {"adapter", adapter}});
}

std::string fileJson(const HistoryRecord& record) {
    // One of the two is enough for an object: a path without a hash is written with a null
    // "sha256".
    if (record.filePath.empty() && record.fileSha256.empty())
        return std::string(kJsonNull);
    return jsonObject(
        {{"path", jsonText(record.filePath)}, {"sha256", jsonText(record.fileSha256)}});
}

// Keeps a missing list apart from an empty one: null for the first, an empty array for the second.
// readChanges keeps the difference, since it sets the list only when it meets an array.
std::string changesJson(const std::optional<std::vector<HistoryChange>>& changes) {
    if (!changes)
        return std::string(kJsonNull);
    std::vector<std::string> items;
    items.reserve(changes->size());
    for (const HistoryChange& change : *changes) {
        // A change without an index has no "index" member at all, where other missing numbers are
        // written as null; smallNumberOf reads both as none.
        std::vector<JsonMember> members;
        if (change.index)
            members.push_back({"index", jsonNumber(*change.index)});
        members.push_back({"field", jsonString(change.field)});
        // jsonString and not jsonText: an old or new value that is empty is a real value of the
        // change, so it is written as an empty string.
        members.push_back({"old", jsonString(change.oldValue)});
        members.push_back({"new", jsonString(change.newValue)});
        items.push_back(jsonObject(members));
    }
    return jsonArray(items);
}

std::string indicesJson(const std::optional<std::vector<int>>& indices) {
    if (!indices)
        return std::string(kJsonNull);
    std::vector<std::string> items;
    items.reserve(indices->size());
    for (const int index : *indices)
        items.push_back(jsonNumber(index));
    return jsonArray(items);
}

// ---- reading ---------------------------------------------------------------

std::string textOf(const JsonValue* value) {
    if (value == nullptr)
        return {};
    return value->string().value_or(std::string());
}

std::optional<std::int64_t> numberOf(const JsonValue* value) {
    return value == nullptr ? std::nullopt : value->number();
}

std::optional<int> smallNumberOf(const JsonValue* value) {
    const auto number = numberOf(value);
    // The range is checked before the cast, so a number too large for int counts as missing
    // instead of turning into another number: with a 32-bit int, 2147483648 gives none.
    if (!number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

void readPort(const JsonValue* port, HistoryRecord& record) {
    if (port == nullptr || port->kind() != JsonValue::Kind::Object)
        return;
    record.comNumber = smallNumberOf(port->member("com"));
    record.portPath = textOf(port->member("path"));
    const JsonValue* adapter = port->member("adapter");
    // An adapter object that lacks members still makes an adapter, with empty texts for them; only
    // a value that is no object leaves the record without one.
    if (adapter != nullptr && adapter->kind() == JsonValue::Kind::Object)
        record.adapter =
            HistoryAdapter{textOf(adapter->member("vendor")), textOf(adapter->member("product")),
                           textOf(adapter->member("serial"))};
}

void readFile(const JsonValue* file, HistoryRecord& record) {
    if (file == nullptr || file->kind() != JsonValue::Kind::Object)
        return;
    record.filePath = textOf(file->member("path"));
    record.fileSha256 = textOf(file->member("sha256"));
}

void readChanges(const JsonValue* changes, HistoryRecord& record) {
    if (changes == nullptr || changes->kind() != JsonValue::Kind::Array)
        return;
    // Gathered apart and set at the end, so that an empty array gives a list with no changes, not
    // a missing list.
    std::vector<HistoryChange> read;
    for (const JsonValue& item : changes->items())
        read.push_back({smallNumberOf(item.member("index")), textOf(item.member("field")),
                        textOf(item.member("old")), textOf(item.member("new"))});
    record.changes = std::move(read);
}

// Indices in an array; a member that is not an array (a record of version 1
// has none) is none.
std::optional<std::vector<int>> indicesOf(const JsonValue* indices) {
    if (indices == nullptr || indices->kind() != JsonValue::Kind::Array)
        return std::nullopt;
    // Items that are not numbers in the range of int are left out, so the list can be shorter than
    // the array: 11, "x", 13 gives 11 and 13.
    std::vector<int> read;
    for (const JsonValue& item : indices->items())
        if (const auto index = smallNumberOf(&item))
            read.push_back(*index);
    return read;
}

// Both must match, byte for byte, how historyRecordLine begins a line. Should they come apart,
// historyRecordTime finds nothing and scanHistory parses lines it could have passed over: the same
// records, only slower.
constexpr std::string_view kLineStart = "{\"version\":";
constexpr std::string_view kTimeMember = ",\"time\":\"";

} // namespace

// "version" and "time" must stay first, in this order, for historyRecordTime. The action is
// written with jsonString, since a null there would make readHistoryRecordLine refuse the line.
std::string historyRecordLine(const HistoryRecord& record) {
    return jsonObject({
        {"version", jsonNumber(record.version)},
        {"time", jsonString(record.time)},
        {"utc_offset", jsonText(record.utcOffset)},
        {"action", jsonString(record.action)},
        {"outcome", jsonText(record.outcome)},
        {"exit_status",
         record.exitStatus ? jsonNumber(*record.exitStatus) : std::string(kJsonNull)},
        {"status", jsonText(record.status)},
        {"error", jsonText(record.error)},
        {"program", jsonText(record.program)},
        {"kestrix_version", jsonText(record.kestrixVersion)},
        {"account", jsonText(record.account)},
        {"technician", jsonText(record.technician)},
        {"machine", jsonText(record.machine)},
        {"port", portJson(record)},
        {"site", jsonText(record.site)},
        {"unit", jsonText(record.unit)},
        {"records_received", jsonCount(record.recordsReceived)},
        {"records_sent", jsonCount(record.recordsSent)},
        {"records_accepted", jsonCount(record.recordsAccepted)},
        {"image_sha256", jsonText(record.imageSha256)},
        {"file", fileJson(record)},
        {"previous_image_sha256", jsonText(record.previousImageSha256)},
        {"changes", changesJson(record.changes)},
        {"unwritten", indicesJson(record.unwritten)},
    });
}

std::optional<HistoryRecord> readHistoryRecordLine(std::string_view line) {
    const auto value = JsonValue::parse(line);
    if (!value || value->kind() != JsonValue::Kind::Object)
        return std::nullopt;
    const auto version = smallNumberOf(value->member("version"));
    const JsonValue* time = value->member("time");
    const JsonValue* action = value->member("action");
    // The pointers are tested before they are used, so the order of these conditions matters. An
    // empty action passes, and the version has no upper bound, which lets lines of later formats
    // through.
    if (!version || *version < 1 || time == nullptr || !time->string() ||
        !isRecordTime(*time->string()) || action == nullptr || !action->string())
        return std::nullopt;
    HistoryRecord record;
    record.version = *version;
    record.time = *time->string();
    record.action = *action->string();
    // From here on nothing refuses the line: a member that is missing or of another kind leaves an
    // empty text or no number.
    record.utcOffset = textOf(value->member("utc_offset"));
    record.outcome = textOf(value->member("outcome"));
    record.exitStatus = smallNumberOf(value->member("exit_status"));
    record.status = textOf(value->member("status"));
    record.error = textOf(value->member("error"));
    record.program = textOf(value->member("program"));
    record.kestrixVersion = textOf(value->member("kestrix_version"));
    record.account = textOf(value->member("account"));
    record.technician = textOf(value->member("technician"));
    record.machine = textOf(value->member("machine"));
    readPort(value->member("port"), record);
    record.site = textOf(value->member("site"));
    record.unit = textOf(value->member("unit"));
    record.recordsReceived = numberOf(value->member("records_received"));
    record.recordsSent = numberOf(value->member("records_sent"));
    record.recordsAccepted = numberOf(value->member("records_accepted"));
    record.imageSha256 = textOf(value->member("image_sha256"));
    readFile(value->member("file"), record);
    record.previousImageSha256 = textOf(value->member("previous_image_sha256"));
    readChanges(value->member("changes"), record);
    record.unwritten = indicesOf(value->member("unwritten"));
    return record;
}

// The result points into the given line and lives no longer than its bytes. It is not checked to
// be a time; scanHistory asks isRecordTime before it filters by it.
std::optional<std::string_view> historyRecordTime(std::string_view line) {
    if (!line.starts_with(kLineStart))
        return std::nullopt;
    // The line start is 11 characters long, so with version 1 the time member is found at 12 and
    // the time itself begins at 21. The limit of 21 for the member leaves room for a version of
    // ten digits.
    const std::size_t member = line.find(kTimeMember, kLineStart.size());
    // The version is a few digits: the time follows within a few bytes.
    if (member == std::string_view::npos || member > kLineStart.size() + 10)
        return std::nullopt;
    const std::size_t start = member + kTimeMember.size();
    const std::size_t end = line.find('"', start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return line.substr(start, end - start);
}

} // namespace kestrix
