/*
 * Gathers what a report needs from a table file, the request and the history, and hands it to the
 * writer as one job. The missing writer and the unwritable output are ruled out first, before any
 * file is read. The writer runs last, and the page count it returns goes into the command's
 * report.
 */
#include "report_command.h"

#include "exit_status.h"
#include "file_read.h"
#include "history_log.h"
#include "image_record.h"
#include "json_text.h"
#include "local_identity.h"
#include "output_check.h"
#include "path_text.h"
#include "table_file_io.h"

namespace kestrix::cli {

namespace {

namespace m = json_member;

constexpr char kNoReportsHere[] =
    "this build of kestrix-cli cannot write reports; use \"Save report as PDF...\" in the "
    "grid of all entries of Kestrix.exe (Table...)";

std::vector<HistoryRecord> historyRecords(CommandReport& report) {
    const std::filesystem::path file = historyFile();
    HistoryReading reading;
    try {
        reading = readHistory(file, HistoryFilter{});
    } catch (const FileReadError& error) {
        throw CliFailure(Outcome::File, error.what());
    }
    // The skipped lines are read before the reading is moved from below.
    for (const std::string& skipped : reading.skipped)
        report.warn(pathText(file) + ": " + skipped);
    return recordsOf(std::move(reading));
}

} // namespace

void runReport(const Request& request, CommandReport& report, const ReportWriter& writer) {
    if (!writer)
        throw CliFailure(Outcome::Unexpected, kNoReportsHere);
    report.set(m::kInput, jsonString(tableFileName(request.input, false)));
    report.set(m::kOutput, jsonString(pathText(request.output)));
    if (const auto problem = outputProblem(request.output))
        throw CliFailure(Outcome::File, "cannot write " + problem->text());
    ReportJob job;
    TableLabels labels;
    // Fills labels as well, so it must come before the site and unit are chosen.
    job.image = readImageFile(request.input, nullptr, &labels);
    // A value given in the request wins, even an empty one: value_or falls back when none was
    // given, not when the text is empty.
    job.site = request.site.value_or(labels.site);
    job.unit = request.unit.value_or(labels.unit);
    job.technician = request.technician.value_or(technicianName());
    job.history = historyRecords(report);
    job.letterPaper = request.letterPaper;
    job.output = request.output;
    report.set(m::kImageSha256, jsonString(sentImageSha256(job.image)));
    report.set(m::kPages, jsonNumber(writer(job)));
}

} // namespace kestrix::cli
