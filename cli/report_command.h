#pragma once

#include "command_line.h"
#include "command_report.h"
#include "device_image.h"
#include "history_record.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestrix::cli {

// What a commissioning report is made of, gathered and checked by report.
struct ReportJob {
    DeviceImage image;
    std::string site;
    std::string unit;
    std::string technician;
    std::vector<HistoryRecord> history; // oldest first
    bool letterPaper = false;
    std::filesystem::path output;
};

// Lays the job's report out and writes it to its output, returning its page
// count; throws CliFailure when it cannot be written. Empty in a build that
// cannot write reports (one without Qt).
using ReportWriter = std::function<int(const ReportJob&)>;

// report: refuses an output that cannot be written before anything else,
// reads the table file and the history (status 6 when either cannot be
// read), and has writer write the report. The site and unit are the file's
// labels unless given; the technician is KESTRIX_TECHNICIAN's unless given.
void runReport(const Request& request, CommandReport& report, const ReportWriter& writer);

} // namespace kestrix::cli
