#include "history_log.h"

#include "file_read.h"
#include "history_json.h"
#include "line_append.h"
#include "user_folders.h"

#include <algorithm>
#include <cctype>
#include <fstream>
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

// Reads the lines of the history and keeps what the filter takes.
class HistoryScan {
public:
    explicit HistoryScan(const HistoryFilter& filter) : filter_(filter) {}

    void line(std::string_view text, bool ended) {
        ++number_;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty() && ended)
            return;
        const auto time = historyRecordTime(text);
        if (time && ended && !filter_.takesTime(*time))
            return; // passed over without parsing
        auto record = readHistoryRecordLine(text);
        if (!record || !ended) {
            skip(ended);
            return;
        }
        if (filter_.takes(*record))
            reading_.entries.push_back({std::string(text), std::move(*record)});
    }

    HistoryReading take() { return std::move(reading_); }

private:
    void skip(bool ended) {
        const std::string line = "line " + std::to_string(number_);
        reading_.skipped.push_back(
            ended ? line + " holds no history record and is skipped"
                  : line + ", the last, is incomplete (a write was cut short) and is skipped");
    }

    const HistoryFilter& filter_;
    HistoryReading reading_;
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

std::optional<std::ifstream> openHistory(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error)
        return std::nullopt;
    if (std::filesystem::is_directory(file, error))
        throw FileReadError({file, "is a folder, not the history file"});
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FileReadError({file, "cannot be read"});
    return in;
}

std::vector<HistoryRecord> recordsOf(HistoryReading&& reading) {
    std::vector<HistoryRecord> records;
    records.reserve(reading.entries.size());
    for (HistoryEntry& entry : reading.entries)
        records.push_back(std::move(entry.record));
    return records;
}

HistoryReading readHistory(const std::filesystem::path& file, const HistoryFilter& filter) {
    std::optional<std::ifstream> opened = openHistory(file);
    if (!opened)
        return {};
    std::ifstream& in = *opened;
    HistoryScan scan(filter);
    std::string pending;
    std::string piece(kReadPiece, '\0');
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto count = static_cast<std::size_t>(in.gcount());
        if (count == 0)
            break;
        std::string_view rest(piece.data(), count);
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;
             rest.remove_prefix(end + 1)) {
            if (pending.empty()) {
                scan.line(rest.substr(0, end), true);
            } else {
                pending.append(rest.substr(0, end));
                scan.line(pending, true);
                pending.clear();
            }
        }
        pending.append(rest);
    }
    if (in.bad())
        throw FileReadError({file, "cannot be read"});
    if (!pending.empty())
        scan.line(pending, false);
    return scan.take();
}

} // namespace kestrix
