#include "history_command.h"

#include "exit_status.h"
#include "file_read.h"
#include "history_log.h"
#include "history_output.h"
#include "path_text.h"

#include <cstdio>
#include <string>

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

std::string outputOf(HistoryReading&& reading, HistoryFormat format) {
    if (format == HistoryFormat::JsonLines) {
        std::string lines;
        for (const HistoryEntry& entry : reading.entries)
            lines += entry.line + "\n";
        return lines;
    }
    const std::vector<HistoryRecord> records = recordsOf(std::move(reading));
    return format == HistoryFormat::Csv ? historyCsv(records) : historyTable(records);
}

} // namespace

void printHistory(const Request& request, CommandReport& report) {
    const std::filesystem::path file = historyFile();
    HistoryReading reading;
    try {
        reading = readHistory(file, filterOf(request));
    } catch (const FileReadError& error) {
        throw CliFailure(Outcome::File, error.what());
    }
    for (const std::string& skipped : reading.skipped)
        report.warn(pathText(file) + ": " + skipped);
    const std::string output = outputOf(std::move(reading), request.historyFormat);
    if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
        std::fflush(stdout) != 0)
        throw CliFailure(Outcome::File, "cannot write to standard output");
}

} // namespace kestrix::cli
