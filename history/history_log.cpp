#include "history_log.h"

#include "file_read.h"
#include "history_json.h"
#include "history_time.h"
#include "line_append.h"
#include "user_folders.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <system_error>
#include <utility>

namespace kestrix {

namespace {

// How much of the file is read at a time.
constexpr std::size_t kReadPiece = 1 << 20;

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The lines of the history, fed a piece at a time, handed on as the filter
// takes them. A line that spans pieces is gathered, up to kHistoryLineLimit;
// the rest of a longer one is passed over without being held.
class HistoryScan {
public:
    HistoryScan(const HistoryFilter& filter, const HistorySink& sink)
        : filter_(filter), sink_(sink) {}

    // The next bytes of the file; false once the sink asks to stop.
    bool piece(std::string_view bytes) {
        for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;
             bytes.remove_prefix(end + 1)) {
            lineEnds(bytes.substr(0, end));
            if (sink_.stopped())
                return false;
        }
        gather(bytes);
        return !sink_.stopped();
    }

    // The end of the file: a last line without its line feed is read as such.
    void end() {
        if (overlong_)
            skipOverlong();
        else if (!pending_.empty())
            line(pending_, false);
    }

private:
    void lineEnds(std::string_view rest) {
        if (overlong_ || pending_.size() + rest.size() > kHistoryLineLimit) {
            skipOverlong();
        } else if (pending_.empty()) {
            line(rest, true);
        } else {
            pending_.append(rest);
            line(pending_, true);
        }
        pending_.clear();
        overlong_ = false;
    }

    void gather(std::string_view start) {
        if (overlong_)
            return;
        if (pending_.size() + start.size() > kHistoryLineLimit) {
            overlong_ = true;
            pending_.clear();
            return;
        }
        pending_.append(start);
    }

    void line(std::string_view text, bool ended) {
        ++number_;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty() && ended)
            return;
        // Passed over without parsing; a time that is no record's is read
        // on, to be said as such whatever the filter.
        const auto time = historyRecordTime(text);
        if (time && ended && isRecordTime(*time) && !filter_.takesTime(*time))
            return;
        auto record = readHistoryRecordLine(text);
        if (!record || !ended) {
            sink_.skipped(lineName() + (ended ? " holds no history record and is skipped"
                                              : ", the last, is incomplete (a write was cut "
                                                "short) and is skipped"));
            return;
        }
        if (filter_.takes(*record))
            sink_.record(text, std::move(*record));
    }

    void skipOverlong() {
        ++number_;
        sink_.skipped(lineName() + " is longer than any record (over " +
                      std::to_string(kHistoryLineLimit >> 20) + " MiB) and is skipped");
    }

    std::string lineName() const { return "line " + std::to_string(number_); }

    const HistoryFilter& filter_;
    const HistorySink& sink_;
    std::string pending_;   // the start of a line that continues in the next piece
    bool overlong_ = false; // the line being read passed kHistoryLineLimit
    long long number_ = 0;
};

} // namespace

std::filesystem::path historyFile() {
    return userFolder(UserFolder::History) / "history.jsonl";
}

std::filesystem::path unitImagesFolder() {
    return userFolder(UserFolder::History) / "units";
}

std::optional<FileProblem> appendHistoryRecord(const std::filesystem::path& file,
                                               const HistoryRecord& record) {
    return appendLine(file, historyRecordLine(record));
}

bool HistoryFilter::takesTime(std::string_view utc) const {
    return (since.empty() || utc >= since) && (until.empty() || utc < until);
}

bool HistoryFilter::takes(const HistoryRecord& record) const {
    if (!takesTime(record.time))
        return false;
    if (comNumber && record.comNumber != comNumber)
        return false;
    if (!portPath.empty() && record.portPath != portPath)
        return false;
    if (!action.empty() && record.action != action)
        return false;
    return unitText.empty() || lowered(record.unit).find(lowered(unitText)) != std::string::npos;
}

std::optional<RegularFile> openHistory(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error)
        return std::nullopt;
    if (std::filesystem::is_directory(file, error))
        throw FileReadError({file, "is a folder, not the history file"});
    return RegularFile(file);
}

bool scanHistory(const std::filesystem::path& file, const HistoryFilter& filter,
                 const HistorySink& sink) {
    const std::optional<RegularFile> opened = openHistory(file);
    if (!opened)
        return true;
    HistoryScan scan(filter, sink);
    std::string piece(kReadPiece, '\0');
    for (std::uint64_t offset = 0;;) {
        const std::size_t count = opened->readAt(offset, piece.data(), piece.size());
        if (count == 0)
            break;
        offset += count;
        if (!scan.piece(std::string_view(piece.data(), count)))
            return false;
    }
    scan.end();
    return true;
}

HistoryReading readHistory(const std::filesystem::path& file, const HistoryFilter& filter) {
    HistoryReading reading;
    scanHistory(
        file, filter,
        {.record =
             [&reading](std::string_view line, HistoryRecord&& record) {
                 reading.entries.push_back({std::string(line), std::move(record)});
             },
         .skipped =
             [&reading](const std::string& skipped) { reading.skipped.push_back(skipped); }});
    return reading;
}

std::vector<HistoryRecord> recordsOf(HistoryReading&& reading) {
    std::vector<HistoryRecord> records;
    records.reserve(reading.entries.size());
    for (HistoryEntry& entry : reading.entries)
        records.push_back(std::move(entry.record));
    return records;
}

} // namespace kestrix
