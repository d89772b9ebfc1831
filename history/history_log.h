#pragma once

#include "file_problem.h"
#include "history_record.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

// The programming history: one file of records, one JSON object a line
// (history_json.h), only ever added to (appendLine), in the user's history
// folder.

// history.jsonl in userFolder(UserFolder::History).
std::filesystem::path historyFile();
// The folder of the units' last images (UnitImages), beside the history.
std::filesystem::path unitImagesFolder();

// Adds a record at the end of the history: written whole in one write and
// synced, never mixed with the records of another program written at the
// same moment; what went wrong, if anything, so that the caller can warn.
std::optional<FileProblem> appendHistoryRecord(const std::filesystem::path& file,
                                               const HistoryRecord& record);

// Which records to read.
struct HistoryFilter {
    std::string since;            // UTC as records hold it: records at or after it; empty for any
    std::string until;            // UTC: records before it; empty for any
    std::optional<int> comNumber; // records of a port with that Com number
    std::string portPath;         // records of a port with that path
    std::string unitText;         // records whose unit label holds it, in any case
    std::string action;           // records of that action

    // Whether a record's UTC time lies within since and until.
    bool takesTime(std::string_view utc) const;
    bool takes(const HistoryRecord& record) const;

    bool operator==(const HistoryFilter&) const = default;
};

// A record read, with its line as it stands in the file.
struct HistoryEntry {
    std::string line;
    HistoryRecord record;
};

// What a reading of the history found: the records the filter takes, in the
// order of the file, and one text for each line that holds no record (a last
// line torn by a killed write, or a damaged one), which is skipped.
struct HistoryReading {
    std::vector<HistoryEntry> entries;
    std::vector<std::string> skipped;
};

// The history opened for reading; none when it does not exist yet. Throws
// FileReadError when it is there but cannot be read.
std::optional<std::ifstream> openHistory(const std::filesystem::path& file);

// Reads the history in pieces, parsing only the lines whose time the filter
// takes. A history that does not exist yet is empty; throws FileReadError
// when it is there but cannot be read.
HistoryReading readHistory(const std::filesystem::path& file, const HistoryFilter& filter);

// The records of a reading, in its order, moved out of it.
std::vector<HistoryRecord> recordsOf(HistoryReading&& reading);

} // namespace kestrix
