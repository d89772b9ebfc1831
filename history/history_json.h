#pragma once

#include "history_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// A record as the history file holds it: one JSON object on one line
// (without its line end), its members in a fixed order beginning with
// "version" and "time", an empty text or a missing number written as null.
std::string historyRecordLine(const HistoryRecord& record);

// A line of the history file read back; nothing when it is no record (a line
// torn by a killed write, a time that is no record's (isRecordTime), or any
// other text). A record of a later format version is read for the members
// this version knows.
std::optional<HistoryRecord> readHistoryRecordLine(std::string_view line);

// The UTC time of a record line, read without the rest of the line, so that a
// filter by time passes over most lines at once: what "time" holds when the
// line begins as this tool writes records; nothing otherwise.
std::optional<std::string_view> historyRecordTime(std::string_view line);

} // namespace kestrix
