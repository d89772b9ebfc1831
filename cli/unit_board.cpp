/*
 * Keeps a row of label, count and status for each unit and shows the rows on one stream. The
 * units' threads report through the sinks of progressOf, which add their unit number and call
 * status and advance; these change the row under mutex_ and, on a terminal, redraw the whole
 * board. The board must outlive its sinks, which hold a reference to it.
 */
#include "unit_board.h"

#include "console.h"
#include "transmitter_table.h"

#include <algorithm>

namespace kestrix::cli {

namespace {

constexpr int kBarWidth = 20;
constexpr int kTotal = TransmitterTable::kEntryCount;
// The widest line drawn, so that no line wraps on a terminal 80 columns wide
// and the lines redrawn stay the lines drawn; a longer port name is cut.
constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kLabelWidthLimit = 30;
// Back to the start of the line and clear it.
constexpr const char* kEraseLine = "\r\033[K";

class UnitProgress final : public ProgressSink {
public:
    UnitProgress(UnitBoard& board, std::size_t unit) : board_(board), unit_(unit) {}

    void status(std::string_view text) override { board_.status(unit_, text); }
    void advance(int done) override { board_.advance(unit_, done); }
    void complete() override { board_.advance(unit_, kTotal); }

private:
    UnitBoard& board_;
    std::size_t unit_;
};

// A status text without the blank the device's texts end with.
std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Cuts text to at most width bytes, never inside a UTF-8 character.
void cutToWidth(std::string& text, std::size_t width) {
    if (text.size() <= width)
        return;
    // Steps back over continuation bytes (10xxxxxx): with width 30 and a two-byte character at
    // bytes 29 and 30, the cut falls at 29 and drops it whole.
    std::size_t end = width;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U)
        --end;
    text.resize(end);
}

} // namespace

std::string prefixedLines(std::string_view prefix, std::string_view text) {
    std::string lines;
    // The body runs once even for empty text, which gives the prefix alone on a line. A final
    // newline adds no extra line: "a\nb\n" gives two.
    do {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.append(prefix).append(text.substr(0, end)).append("\n");
        text.remove_prefix(std::min(end + 1, text.size()));
    } while (!text.empty());
    return lines;
}

UnitBoard::UnitBoard(std::FILE* out, std::vector<std::string> labels)
    : out_(out), onTerminal_(out != nullptr && drawsProgressBar(out)) {
    for (std::string& label : labels) {
        // The width is taken before the label is moved into its row.
        labelWidth_ = std::max(labelWidth_, std::min(label.size(), kLabelWidthLimit));
        rows_.push_back(Row{std::move(label), 0, {}});
    }
}

std::unique_ptr<ProgressSink> UnitBoard::progressOf(std::size_t unit) {
    return std::make_unique<UnitProgress>(*this, unit);
}

void UnitBoard::status(std::size_t unit, std::string_view text) {
    if (out_ == nullptr)
        return;
    const std::lock_guard lock(mutex_);
    Row& row = rows_.at(unit);
    const std::string_view shown = withoutTrailingBlanks(text);
    // A repeated text, or one that differs only in trailing blanks, is not written again, which
    // keeps a log free of duplicates.
    if (shown == row.status)
        return;
    row.status = shown;
    if (onTerminal_) {
        redraw();
        return;
    }
    std::fputs(prefixedLines(row.label + ": ", row.status).c_str(), out_);
    std::fflush(out_);
}

void UnitBoard::advance(std::size_t unit, int done) {
    // False also when out_ is null, so redraw never meets a null stream.
    if (!onTerminal_)
        return;
    const std::lock_guard lock(mutex_);
    Row& row = rows_.at(unit);
    const int clamped = std::clamp(done, 0, kTotal);
    if (clamped == row.done)
        return;
    row.done = clamped;
    redraw();
}

// "PORT  [#####     ] 120/310  Sending...", padded and cut to fit.
std::string UnitBoard::rowText(const Row& row) const {
    std::string label = row.label;
    cutToWidth(label, labelWidth_);
    label.resize(labelWidth_, ' ');
    // Rounded down, so the bar is full only at kTotal: 120 of 310 fills 2400 / 310 = 7 places.
    const int filled = row.done * kBarWidth / kTotal;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), ' ');
    const std::string count = std::to_string(row.done) + "/" + std::to_string(kTotal);
    // The count is right-aligned in 7 characters, so kTotal may have three digits at most: 5/310
    // gets two blanks before it.
    std::string text =
        label + "  [" + bar + "] " + std::string(7 - count.size(), ' ') + count + "  " + row.status;
    cutToWidth(text, kLineWidth);
    return text;
}

void UnitBoard::redraw() {
    // Each row ends with a newline, which leaves the cursor below the board; later drawings first
    // move up by the number of rows.
    if (drawn_)
        std::fprintf(out_, "\033[%zuA", rows_.size());
    for (const Row& row : rows_)
        std::fprintf(out_, "%s%s\n", kEraseLine, rowText(row).c_str());
    drawn_ = true;
    std::fflush(out_);
}

} // namespace kestrix::cli
