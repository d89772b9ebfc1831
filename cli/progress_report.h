#pragma once

#include <cstdio>
#include <string_view>

namespace kestrix::cli {

// Shows a transfer's progress on standard error: every status text as a line
// of its own, and on a terminal a bar of the entries done so far below them.
// Where standard error is no terminal (a log, a pipe) only the lines appear.
class ProgressReport {
public:
    explicit ProgressReport(std::FILE* out);
    ~ProgressReport();
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

    void status(std::string_view text);
    // done entries of the table's 310 are through.
    void advance(int done);

private:
    void eraseBar();
    void drawBar();

    std::FILE* out_;
    bool onTerminal_;
    int done_ = 0;
    bool barShown_ = false;
};

} // namespace kestrix::cli
