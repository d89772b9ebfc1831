#include "history_from_end.h"

#include "file_read.h"
#include "history_json.h"
#include "history_log.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace kestrix {
namespace {

// How much is read at a time: some 60 records of a usual size, more than a
// window of rows.
constexpr std::uint64_t kBlockBytes = 64 * 1024;
// The most read at once: the longest line that can be a record, with the
// feeds before and after it.
constexpr std::uint64_t kMostBlockBytes = kHistoryLineLimit + 2;

// count bytes at offset, or none when they cannot all be read.
std::optional<std::string> readRange(const RegularFile& in, std::uint64_t offset,
                                     std::uint64_t count) {
    std::string bytes(count, '\0');
    if (in.readAt(offset, bytes.data(), bytes.size()) != count)
        return std::nullopt;
    return bytes;
}

} // namespace

HistoryFromEnd::HistoryFromEnd(std::filesystem::path file) : file_(std::move(file)) {
    if (const std::optional<RegularFile> in = openHistory(file_))
        unreadEnd_ = in->size();
}

HistoryLinesFound HistoryFromEnd::readBack() {
    HistoryLinesFound found;
    while (found.records.empty() && !reachedStart())
        readBlock(found);
    return found;
}

// Reads back from the unread end to the start of the first line that begins
// in the block, growing the block while it holds no line's start; a line
// that grows it beyond kHistoryLineLimit is passed over.
void HistoryFromEnd::readBlock(HistoryLinesFound& found) {
    const std::optional<RegularFile> in = openHistory(file_);
    if (!in)
        throw FileReadError({file_, "is no longer there"});
    for (std::uint64_t size = kBlockBytes;; size = std::min(size * 2, kMostBlockBytes)) {
        const std::uint64_t start = unreadEnd_ > size ? unreadEnd_ - size : 0;
        const std::optional<std::string> block = readRange(*in, start, unreadEnd_ - start);
        if (!block)
            throw FileReadError({file_, "cannot be read"});
        // A feed as the block's last byte ends the line before the unread
        // end, and starts no line within the block.
        const std::size_t feed =
            start == 0 ? 0 : std::string_view(*block).substr(0, block->size() - 1).find('\n');
        if (feed == std::string::npos && size == kMostBlockBytes)
            return passOverlong(*in, start, found);
        if (feed == std::string::npos)
            continue;
        const std::size_t firstLine = start == 0 ? 0 : feed + 1;
        std::string_view rest = std::string_view(*block).substr(firstLine);
        while (!rest.empty()) {
            const std::size_t lastFeed = rest.rfind('\n');
            const std::size_t lineStart = lastFeed == std::string_view::npos ? 0 : lastFeed + 1;
            take(rest.substr(lineStart), start + firstLine + lineStart, found);
            rest = rest.substr(0, lastFeed == std::string_view::npos ? 0 : lastFeed);
        }
        unreadEnd_ = start + firstLine;
        return;
    }
}

// The line before the unread end is longer than any record: a block at a
// time, back to the feed before it (or the file's start), holding no more
// than a block. The bytes from before to the unread end hold no feed but
// maybe the last one.
void HistoryFromEnd::passOverlong(const RegularFile& in, std::uint64_t before,
                                  HistoryLinesFound& found) {
    std::string block(kBlockBytes, '\0');
    while (before > 0) {
        const std::uint64_t start = before > kBlockBytes ? before - kBlockBytes : 0;
        const std::size_t count = static_cast<std::size_t>(before - start);
        if (in.readAt(start, block.data(), count) != count)
            throw FileReadError({file_, "cannot be read"});
        const std::size_t feed = std::string_view(block.data(), count).rfind('\n');
        if (feed != std::string_view::npos) {
            before = start + feed + 1;
            break;
        }
        before = start;
    }
    unreadEnd_ = before;
    countDamaged(std::exchange(nextIsLastLine_, false), found);
}

void HistoryFromEnd::take(std::string_view line, std::uint64_t offset, HistoryLinesFound& found) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty())
        return;
    const bool lastLine = std::exchange(nextIsLastLine_, false);
    if (readHistoryRecordLine(line))
        found.records.push_back({offset, line.size()});
    else
        countDamaged(lastLine, found);
}

void HistoryFromEnd::countDamaged(bool lastLine, HistoryLinesFound& found) {
    if (lastLine)
        found.tornLast = true;
    else
        ++found.damaged;
}

std::optional<std::string> readHistoryLineAt(const std::filesystem::path& file,
                                             const HistoryLinePlace& place) {
    try {
        const std::optional<RegularFile> in = openHistory(file);
        return in ? readRange(*in, place.offset, place.length) : std::nullopt;
    } catch (const FileReadError&) {
        return std::nullopt;
    }
}

} // namespace kestrix
