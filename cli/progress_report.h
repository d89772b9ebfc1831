#pragma once

#include "progress_sink.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace kestrix::cli {

// Shows a transfer's progress on standard error: every status text as a line
// of its own, and on a terminal that takes escape sequences a bar of the
// table's indices done so far below them. Where standard error is no such
// terminal (a log, a pipe, TERM=dumb) only the lines appear. The bar stays
// where it ended when the transfer is over: at 310/310 after a complete one.
// A status text the same as the one before it adds no line.
class ProgressReport final : public ProgressSink {
public:
    // out is where the report goes; null for none (--quiet).
    explicit ProgressReport(std::FILE* out);
    ~ProgressReport() override;
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

    void status(std::string_view text) override;
    void advance(int done) override;
    void complete() override;

private:
    void eraseBar();
    void drawBar();

    std::FILE* out_;
    bool onTerminal_;
    int done_ = 0;
    bool barShown_ = false;
    std::string lastStatus_;
};

} // namespace kestrix::cli
