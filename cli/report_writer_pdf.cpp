// The commissioning report of kestrix-cli, laid out by the report library
// with Qt's PDF writer. Qt needs an application object for its fonts; one
// on the offscreen platform is made for this command alone, so that no
// other command of kestrix-cli starts Qt or needs a display.

#include "report_writer.h"

#include "exit_status.h"
#include "report_pdf.h"

#include <QGuiApplication>

#include <cstdio>

namespace kestrix::cli {

namespace {

// Qt's own notes (a missing runtime folder, say) are no concern of the
// report's: standard error keeps to kestrix-cli's status and failures.
void dropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kestrix-cli: Qt: %s\n", qPrintable(message));
}

int writeReport(const ReportJob& job) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropQtNotes);
    int argc = 1;
    char name[] = "kestrix-cli";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    const CommissioningReport content = commissioningReport(
        job.image, ReportNames{job.site, job.unit, job.technician}, job.history, reportTimeNow());
    int pageCount = 0;
    if (const auto problem =
            writeReportPdf(content, job.letterPaper ? ReportPaper::Letter : ReportPaper::A4,
                           job.output, &pageCount))
        throw CliFailure(Outcome::File, "cannot write " + problem->text());
    return pageCount;
}

} // namespace

ReportWriter reportWriter() {
    return writeReport;
}

} // namespace kestrix::cli
