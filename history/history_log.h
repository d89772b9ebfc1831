#pragma once

#include "file_problem.h"
#include "file_read.h"
#include "history_record.h"

#include <cstddef>
#include <filesystem>
#include <functional>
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

// The longest line read as a record, twice the largest record (each field
// of all 310 entries changed, every text of 25 characters as pictures of
// control characters, some 400 KB, with long paths and error): a longer line
// is damaged, and is skipped without being held.
inline constexpr std::size_t kHistoryLineLimit = 1 << 20;

// What a reading of the history hands on as it reads, in the order of the
// file: each record the filter takes, and one text for each line that holds
// no record (a last line torn by a killed write, or a damaged one), which is
// skipped. stopped is asked after each line and each piece read; once it
// answers true the reading ends where it stands.
struct HistorySink {
    std::function<void(std::string_view line, HistoryRecord&& record)> record;
    std::function<void(const std::string& skipped)> skipped;
    std::function<bool()> stopped = [] { return false; };
};

// The history opened for reading; none when it does not exist yet. Throws
// FileReadError when it is there but cannot be read, or is no regular file
// (a named pipe, a device): such is no history, and may never end.
std::optional<RegularFile> openHistory(const std::filesystem::path& file);

// Reads the history from its start as a stream, parsing only the lines whose
// time the filter takes, and holding one line at a time, at most
// kHistoryLineLimit bytes of it: so a history of any length is read in the
// same memory. A history that does not exist yet is empty. False when
// sink.stopped ended the reading; throws FileReadError when the history is
// there but cannot be read.
bool scanHistory(const std::filesystem::path& file, const HistoryFilter& filter,
                 const HistorySink& sink);

// What a reading of the whole history found: the records the filter takes,
// in the order of the file, and one text for each line skipped.
struct HistoryReading {
    std::vector<HistoryEntry> entries;
    std::vector<std::string> skipped;
};

// The history read with scanHistory, every record the filter takes kept.
HistoryReading readHistory(const std::filesystem::path& file, const HistoryFilter& filter);

// The records of a reading, in its order, moved out of it.
std::vector<HistoryRecord> recordsOf(HistoryReading&& reading);

} // namespace kestrix
