#include "history_command.h"

#include "exit_status.h"
#include "file_read.h"
#include "history_log.h"
#include "history_output.h"
#include "path_text.h"
#include "stop_signals.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace kestrix::cli {

namespace {

HistoryFilter filterOf(const Request& request) {
    HistoryFilter filter;
    filter.since = request.since;
    filter.until = request.until;
    filter.comNumber = request.portNumber;
    if (!request.port.empty())
        filter.portPath = pathText(request.port);
    filter.unitText = request.unitText;
    filter.action = request.action;
    return filter;
}

// Puts bytes out on standard output now, so that a reader of the pipe has
// each record as it is read. Throws CliFailure.
void writeOut(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
        throw CliFailure(Outcome::File, "cannot write to standard output");
}

// The records printed in the form asked, as they are read: JSON Lines and
// CSV a record at a time (the CSV's title row with the first); the table,
// whose columns are lined up over all of its rows, once all are read,
// holding only each record's row until then.
class HistoryPrinter {
public:
    explicit HistoryPrinter(HistoryFormat format) : format_(format) {}

    void add(std::string_view line, const HistoryRecord& record) {
        switch (format_) {
        case HistoryFormat::JsonLines:
            writeOut(std::string(line) + "\n");
            return;
        case HistoryFormat::Csv:
            startCsv();
            writeOut(historyCsvRow(record));
            return;
        case HistoryFormat::Table:
            table_.add(record);
            return;
        }
    }

    void finish() {
        if (format_ == HistoryFormat::Csv)
            startCsv();
        else if (format_ == HistoryFormat::Table)
            writeOut(table_.text());
    }

private:
    void startCsv() {
        if (!titled_)
            writeOut(historyCsvTitles());
        titled_ = true;
    }

    HistoryFormat format_;
    HistoryTable table_;
    bool titled_ = false;
};

} // namespace

void printHistory(const Request& request, CommandReport& report) {
    const std::filesystem::path file = historyFile();
    HistoryPrinter printer(request.historyFormat);
    const HistorySink sink{
        .record = [&printer](std::string_view line,
                             HistoryRecord&& record) { printer.add(line, record); },
        .skipped =
            [&report, &file](const std::string& skipped) {
                report.warn(pathText(file) + ": " + skipped);
            },
        .stopped = [] { return stopSignal() != 0; }};
    bool readToEnd = false;
    try {
        readToEnd = scanHistory(file, filterOf(request), sink);
    } catch (const FileReadError& error) {
        throw CliFailure(Outcome::File, error.what());
    }
    // Stopped, the run ends as such at once, with what went out so far.
    if (readToEnd)
        printer.finish();
}

} // namespace kestrix::cli
