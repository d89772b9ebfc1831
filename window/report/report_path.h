#pragma once

#include "report_content.h"

#include <QDate>
#include <QString>

namespace kestrix {

// Where Save report as PDF... suggests to write the report: the file name
// "SITE UNIT DATE.pdf" of names' site and unit and the date (YYYY-MM-DD),
// made safe as a file name, in the folder of the last report written while
// that folder is there, else in the user's documents folder (the home folder
// when there is none).
QString suggestedReportPath(const ReportNames& names, QDate date);

// Keeps the folder of the report written at path, a setting of the window,
// for the next report's suggestion.
void keepReportFolder(const QString& path);

} // namespace kestrix
