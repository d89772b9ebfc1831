/*
 * Asks who and where a commissioning report is for, then takes it from that question to the PDF on
 * disk. saveReportAsPdf runs the steps in order: the modal dialog, the file chooser, the
 * programming history, the report's content and, last, the PDF. The first four write no report, so
 * giving up at any of them leaves no file behind. The dialog object stays alive after it closes,
 * and its answers are read back from its widgets through names() and paper().
 */
#include "report_dialog.h"

#include "device_document.h"
#include "error_box.h"
#include "file_read.h"
#include "history_log.h"
#include "local_identity.h"
#include "qt_path.h"
#include "report_path.h"
#include "table_files.h"
#include "table_labels.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include <optional>
#include <vector>

namespace kestrix {

namespace {

QLineEdit* nameEdit(const std::string& text, const char* objectName, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    // Qt counts this limit in UTF-16 units, not bytes, and also cuts a prefilled text that is
    // already longer.
    edit->setMaxLength(static_cast<int>(kLabelLength));
    return edit;
}

// The ends are trimmed, so a field holding only blanks comes back as an empty name.
std::string utf8Of(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

// The records of the history, oldest first; nothing when it cannot be read,
// which is then reported over parent.
std::optional<std::vector<HistoryRecord>> historyRecords(QWidget* parent) {
    HistoryReading reading;
    try {
        reading = readHistory(historyFile(), HistoryFilter{});
    } catch (const FileReadError& error) {
        showWarningBox(parent,
                       QCoreApplication::translate("kestrix::ReportDialog",
                                                   "The report was not written: the programming "
                                                   "history cannot be read.\n%1")
                           .arg(QString::fromUtf8(error.what())));
        // Not the same as an empty list: an empty history still gives a report, while nothing
        // stops saveReportAsPdf.
        return std::nullopt;
    }
    return recordsOf(std::move(reading));
}

} // namespace

ReportDialog::ReportDialog(const ReportNames& names, QWidget* parent)
    : QDialog(parent), site_(nameEdit(names.site, "ReportSite", this)),
      unit_(nameEdit(names.unit, "ReportUnit", this)),
      technician_(nameEdit(names.technician, "ReportTechnician", this)),
      paper_(new QComboBox(this)) {
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowTitle(tr("Kestrix - Save report as PDF"));
    paper_->setObjectName(QStringLiteral("ReportPaper"));
    // paper() goes by position, so A4 must stay first and Letter second; the shown text may change
    // with the language.
    paper_->addItems({QStringLiteral("A4"), tr("Letter")});
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Site:"), site_);
    form->addRow(tr("&Unit:"), unit_);
    form->addRow(tr("&Technician:"), technician_);
    form->addRow(tr("&Paper:"), paper_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

ReportNames ReportDialog::names() const {
    return {utf8Of(site_), utf8Of(unit_), utf8Of(technician_)};
}

ReportPaper ReportDialog::paper() const {
    return paper_->currentIndex() == 1 ? ReportPaper::Letter : ReportPaper::A4;
}

ReportNames prefilledNames(const DeviceDocument& document, const std::string& technician) {
    const TableLabels& labels = document.labels();
    return {labels.site, labels.unit, technician.empty() ? technicianName() : technician};
}

void saveReportAsPdf(QWidget* parent, const DeviceDocument& document, TableFiles& files,
                     const std::string& technician) {
    ReportDialog dialog(prefilledNames(document, technician), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = files.choose(TableFileAction::Report, parent,
                                      suggestedReportPath(dialog.names(), QDate::currentDate()));
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    // Read only once a file is chosen, so that cancelling earlier never brings up a box about an
    // unreadable history.
    const auto history = historyRecords(parent);
    if (!history)
        return;
    const CommissioningReport report =
        commissioningReport(document.image(), dialog.names(), *history, reportTimeNow());
    // writeReportPdf hands back a problem or nothing. The folder is kept only in the second case,
    // so a folder that refused the report is not stored as the next suggestion.
    if (const auto problem = writeReportPdf(report, dialog.paper(), filesystemPath(path)))
        showWarningBox(parent, QCoreApplication::translate("kestrix::ReportDialog",
                                                           "The report was not written.\n%1")
                                   .arg(QString::fromStdString(problem->text())));
    else
        keepReportFolder(path);
}

} // namespace kestrix
