#include "table_files.h"

#include "backup_folder.h"
#include "device_document.h"
#include "error_box.h"
#include "file_read.h"
#include "file_replace.h"
#include "qt_path.h"
#include "table_file.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>

namespace kestrix {
namespace {

constexpr char kTableFileFilter[] = "Table files (*.csv);;All files (*)";
constexpr char kTableFileSuffix[] = "csv";
constexpr char kReportFilter[] = "PDF files (*.pdf);;All files (*)";
constexpr char kReportSuffix[] = "pdf";

QString withSuffix(const QString& path, const char* suffix) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + "." + suffix;
}

// The folder a compare starts in: the backups, where there are any.
QString compareFolder() {
    const QString backups = backupFolder();
    return QFileInfo(backups).isDir() ? backups : QString();
}

// The usual file dialogs; a name typed without a suffix is saved as .csv, or
// as .pdf for a report.
QString chooseWithDialog(QWidget* parent, TableFileAction action) {
    if (action == TableFileAction::Open)
        return QFileDialog::getOpenFileName(parent, "Open Table", QString(), kTableFileFilter);
    if (action == TableFileAction::Compare)
        return QFileDialog::getOpenFileName(parent, "Compare with File", compareFolder(),
                                            kTableFileFilter);
    if (action == TableFileAction::Report)
        return withSuffix(
            QFileDialog::getSaveFileName(parent, "Save report as PDF", QString(), kReportFilter),
            kReportSuffix);
    return withSuffix(
        QFileDialog::getSaveFileName(parent, "Save Table", QString(), kTableFileFilter),
        kTableFileSuffix);
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

QString utf16Of(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

TableFiles::TableFiles(QWidget* window, DeviceDocument& document)
    : window_(window), document_(document), choose_(chooseWithDialog) {}

QString TableFiles::choose(TableFileAction action, QWidget* over) const {
    return choose_(over ? over : window_, action);
}

bool TableFiles::open(const QString& path) {
    const std::optional<DeviceImage> image = read(path, TableFileAction::Open);
    if (!image)
        return false;
    document_.open(*image);
    return true;
}

std::optional<DeviceImage> TableFiles::read(const QString& path, TableFileAction action,
                                            QWidget* over) {
    const bool comparing = action == TableFileAction::Compare;
    QWidget* const parent = over ? over : window_;
    try {
        return readTableFileAt(filesystemPath(path));
    } catch (const FileReadError& error) {
        showWarningBox(
            parent, QString(comparing ? "Could not compare with %1: %2" : "Could not open %1: %2")
                        .arg(path, utf16Of(error.problem().reason)));
    } catch (const TableFileError& error) {
        showWarningBox(parent, QString(comparing ? "%1 was not compared: line %2: %3"
                                                 : "%1 was not opened: line %2: %3")
                                   .arg(fileName(path))
                                   .arg(error.line())
                                   .arg(utf16Of(error.reason())));
    }
    return std::nullopt;
}

bool TableFiles::save(const QString& path) {
    std::string text;
    try {
        text = writeTableFile(document_.image());
    } catch (const TableFileError& error) {
        showWarningBox(
            window_, QString("Could not save %1: %2").arg(fileName(path), utf16Of(error.reason())));
        return false;
    }
    if (const auto problem = replaceFile(filesystemPath(path), text)) {
        showWarningBox(
            window_,
            QString("Could not save %1: %2").arg(qtPath(problem->path), utf16Of(problem->reason)));
        return false;
    }
    document_.saved();
    return true;
}

void TableFiles::backUpLoadedImage() {
    const QString folder = backupFolder();
    try {
        writeBackupFile(folder, writeTableFile(document_.downloaded()),
                        QDateTime::currentDateTime());
    } catch (const BackupFailure& failure) {
        showWarningBox(window_, QString("Could not write the backup of the loaded data to %1: %2")
                                    .arg(failure.folder, failure.reason));
    } catch (const TableFileError& error) {
        showWarningBox(window_, QString("Could not write the backup of the loaded data to %1: %2")
                                    .arg(folder, utf16Of(error.reason())));
    }
}

} // namespace kestrix
