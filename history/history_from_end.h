#pragma once

#include "file_read.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// Where a line of the history file stands: its first byte and its length,
// without its line end.
struct HistoryLinePlace {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// What one step back through the history found: the places of the lines that
// hold a record, newest first; how many lines held none (damaged, skipped);
// and whether the file's last line held none (a write cut short, skipped).
struct HistoryLinesFound {
    std::vector<HistoryLinePlace> records;
    long long damaged = 0;
    bool tornLast = false;
};

// Reads the history file from its end towards its start, a block at a time,
// so that the newest records are at hand at once however long the history.
// Each line found is parsed once to tell whether it holds a record; only its
// place is kept. Records added after the reading began are not read.
class HistoryFromEnd {
public:
    // Throws FileReadError when the file is there but cannot be read; a
    // history that does not exist yet has no lines.
    explicit HistoryFromEnd(std::filesystem::path file);

    bool reachedStart() const { return unreadEnd_ == 0; }
    // The lines of the blocks before those already read, at least one that
    // holds a record unless the start is reached; a line longer than a block
    // is read whole, one longer than kHistoryLineLimit is damaged and passed
    // over a block at a time. Throws FileReadError.
    HistoryLinesFound readBack();

private:
    void readBlock(HistoryLinesFound& found);
    void passOverlong(const RegularFile& in, std::uint64_t before, HistoryLinesFound& found);
    void take(std::string_view line, std::uint64_t offset, HistoryLinesFound& found);
    void countDamaged(bool lastLine, HistoryLinesFound& found);

    std::filesystem::path file_;
    std::uint64_t unreadEnd_ = 0; // the bytes before it are still to be read
    bool nextIsLastLine_ = true;
};

// The text of a line found, read again; none when it can no longer be read.
std::optional<std::string> readHistoryLineAt(const std::filesystem::path& file,
                                             const HistoryLinePlace& place);

} // namespace kestrix
