#pragma once

#include "file_problem.h"
#include "report_content.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kestrix {

// The paper a report is laid out for.
enum class ReportPaper { A4, Letter };

// A report laid out as a PDF: its bytes and how many pages it has.
struct ReportPdf {
    std::string bytes;
    int pageCount = 0;
};

// Lays the report out on pages of paper, with "page N of M" at the foot of
// every page; the fonts are embedded, so that every character shows as
// itself wherever the PDF is opened. Needs a QGuiApplication.
ReportPdf reportPdf(const CommissioningReport& report, ReportPaper paper);

// Writes the report's PDF to file whole or not at all (replaceFile); what
// went wrong, if anything. The page count goes to pageCount when given.
std::optional<FileProblem> writeReportPdf(const CommissioningReport& report, ReportPaper paper,
                                          const std::filesystem::path& file,
                                          int* pageCount = nullptr);

} // namespace kestrix
