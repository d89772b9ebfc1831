#pragma once

#include "report_content.h"
#include "report_pdf.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kestrix {

class DeviceDocument;
class TableFiles;

// Save report as PDF...: asks who and where the report is for, and on which
// paper. Its parts, named for tests and screen readers: the edits
// "ReportSite", "ReportUnit" and "ReportTechnician", the choice "ReportPaper"
// (A4, Letter) and the OK and Cancel buttons.
class ReportDialog final : public QDialog {
    Q_OBJECT

public:
    ReportDialog(const ReportNames& names, QWidget* parent);

    ReportNames names() const;
    ReportPaper paper() const;

private:
    QLineEdit* site_;
    QLineEdit* unit_;
    QLineEdit* technician_;
    QComboBox* paper_;
};

// The names the dialog starts with: the technician of KESTRIX_TECHNICIAN, as
// the history records it. (The document holds no site or unit labels.)
ReportNames prefilledNames(const DeviceDocument& document);

// Writes the commissioning report of the document's image: asks for the
// names (prefilledNames) and the paper, then the file (files' chooser), and
// writes it whole, with what the programming history knows of the unit. A
// history that cannot be read, or a report that cannot be written, is
// reported in a box over parent, and nothing is written; cancelling writes
// nothing.
void saveReportAsPdf(QWidget* parent, const DeviceDocument& document, TableFiles& files);

} // namespace kestrix
