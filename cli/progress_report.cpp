#include "progress_report.h"

#include "console.h"
#include "transmitter_table.h"

#include <algorithm>
#include <string>

namespace kestrix::cli {

namespace {

constexpr int kBarWidth = 40;
constexpr int kTotal = TransmitterTable::kEntryCount;
// Back to the start of the line and clear it.
constexpr const char* kEraseLine = "\r\033[K";

} // namespace

ProgressReport::ProgressReport(std::FILE* out)
    : out_(out), onTerminal_(out != nullptr && drawsProgressBar(out)) {}

// The bar keeps its line: a failure told after it then says where it stopped.
ProgressReport::~ProgressReport() {
    if (barShown_)
        std::fputc('\n', out_);
}

// A status that says again what the last one said (a connection still
// trying, after it drained the line) adds no line.
void ProgressReport::status(std::string_view text) {
    if (out_ == nullptr || text == lastStatus_)
        return;
    lastStatus_ = text;
    eraseBar();
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    drawBar();
    std::fflush(out_);
}

void ProgressReport::advance(int done) {
    done_ = std::clamp(done, 0, kTotal);
    if (!onTerminal_)
        return;
    eraseBar();
    drawBar();
    std::fflush(out_);
}

void ProgressReport::complete() {
    advance(kTotal);
}

void ProgressReport::eraseBar() {
    if (!barShown_)
        return;
    std::fputs(kEraseLine, out_);
    barShown_ = false;
}

void ProgressReport::drawBar() {
    if (!onTerminal_ || done_ == 0)
        return;
    const int filled = done_ * kBarWidth / kTotal;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), ' ');
    std::fprintf(out_, "[%s] %3d/%d", bar.c_str(), done_, kTotal);
    barShown_ = true;
}

} // namespace kestrix::cli
