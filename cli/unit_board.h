#pragma once

#include "progress_sink.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::cli {

// Text of one or more lines with prefix before each, every line ended: in a
// log of several units, each line of a unit's message ("PORT: ", or
// "kestrix-cli: PORT: ") names its unit, a message of several lines too (a
// port that would not open, with its advice).
std::string prefixedLines(std::string_view prefix, std::string_view text);

// The progress of several units programmed at once, one line for each on
// standard error, safe to feed from the units' threads at once: every write
// is whole and under one lock. On a terminal that takes escape sequences,
// every unit keeps one line, redrawn in place: its port, a bar of the
// table's indices done and its last status text, within 79 columns. Anywhere
// else (a log, a pipe, TERM=dumb) each new status text of a unit is a line
// of its own, "PORT: TEXT" (prefixedLines), and there is no bar.
class UnitBoard {
public:
    // out is where the lines go, null for none (--quiet); labels name the
    // units, in their order.
    UnitBoard(std::FILE* out, std::vector<std::string> labels);
    UnitBoard(const UnitBoard&) = delete;
    UnitBoard& operator=(const UnitBoard&) = delete;

    // The progress of unit number unit, for one transfer.
    std::unique_ptr<ProgressSink> progressOf(std::size_t unit);

    void status(std::size_t unit, std::string_view text);
    void advance(std::size_t unit, int done);

private:
    struct Row {
        std::string label;
        int done = 0;
        std::string status;
    };

    std::string rowText(const Row& row) const;
    void redraw(); // with mutex_ held

    std::FILE* out_;
    bool onTerminal_;
    std::size_t labelWidth_ = 0;
    std::mutex mutex_;
    std::vector<Row> rows_;
    bool drawn_ = false;
};

} // namespace kestrix::cli
