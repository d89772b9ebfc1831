#pragma once

#include "report_content.h"
#include "report_pdf.h"

#include <QDialog>

#include <string>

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

// The names the dialog starts with: the document's site and unit labels, and
// the window's technician, or KESTRIX_TECHNICIAN's when the window names none.
ReportNames prefilledNames(const DeviceDocument& document, const std::string& technician);

// Writes the commissioning report of the document's image: asks for the
// names (prefilledNames, with the window's technician) and the paper, then
// the file (files' chooser, starting at suggestedReportPath), and writes it
// whole, with what the programming history knows of the unit; the folder of a
// report written is kept for the next one. A history that cannot be read, or a report that
// cannot be written, is reported in a box over parent, and nothing is
// written; cancelling writes nothing.
void saveReportAsPdf(QWidget* parent, const DeviceDocument& document, TableFiles& files,
                     const std::string& technician);

} // namespace kestrix
