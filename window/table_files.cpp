// Table files in the window: Open Table and Save Table, and the backup of
// every complete load. Each replaces or writes the document's whole device
// image: the transmitter table with the global settings.

#include "backup_folder.h"
#include "error_box.h"
#include "file_read.h"
#include "file_replace.h"
#include "qt_path.h"
#include "table_file.h"
#include "tform1.h"
#include "ui_tform1.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>

using namespace kestrix;

namespace {

constexpr char kTableFileFilter[] = "Table files (*.csv);;All files (*)";
constexpr char kTableFileSuffix[] = "csv";

QString withTableSuffix(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + "." + kTableFileSuffix;
}

// The usual file dialogs; a name typed without a suffix is saved as .csv.
QString chooseWithDialog(QWidget* parent, TForm1::TableFileAction action) {
    if (action == TForm1::TableFileAction::Open)
        return QFileDialog::getOpenFileName(parent, "Open Table", QString(), kTableFileFilter);
    return withTableSuffix(
        QFileDialog::getSaveFileName(parent, "Save Table", QString(), kTableFileFilter));
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

QString utf16Of(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

void TForm1::setTableFileChooser(TableFileChooser chooser) {
    chooseTableFile_ = std::move(chooser);
}

void TForm1::useTableFileDialogs() {
    chooseTableFile_ = chooseWithDialog;
}

void TForm1::OpenTablebutClick() {
    if (const QString path = chooseTableFile_(this, TableFileAction::Open); !path.isEmpty())
        openTableFile(path);
}

void TForm1::SaveTablebutClick() {
    if (const QString path = chooseTableFile_(this, TableFileAction::Save); !path.isEmpty())
        saveTableFile(path);
}

bool TForm1::openTableFile(const QString& path) {
    try {
        document_.open(readTableFileAt(filesystemPath(path)));
    } catch (const FileReadError& error) {
        showWarningBox(this,
                       QString("Could not open %1: %2").arg(path, utf16Of(error.problem().reason)));
        return false;
    } catch (const TableFileError& error) {
        showWarningBox(this, QString("%1 was not opened: line %2: %3")
                                 .arg(fileName(path))
                                 .arg(error.line())
                                 .arg(utf16Of(error.reason())));
        return false;
    }
    showDocument();
    return true;
}

bool TForm1::saveTableFile(const QString& path) {
    std::string text;
    try {
        text = writeTableFile(document_.image());
    } catch (const TableFileError& error) {
        showWarningBox(
            this, QString("Could not save %1: %2").arg(fileName(path), utf16Of(error.reason())));
        return false;
    }
    if (const auto problem = replaceFile(filesystemPath(path), text)) {
        showWarningBox(
            this,
            QString("Could not save %1: %2").arg(qtPath(problem->path), utf16Of(problem->reason)));
        return false;
    }
    document_.saved();
    return true;
}

// What a complete load brought from the device, kept in a new file. A backup
// that cannot be written is reported and leaves the load as it is.
void TForm1::backUpLoadedImage() {
    const QString folder = backupFolder();
    try {
        writeBackupFile(folder, writeTableFile(document_.image()), QDateTime::currentDateTime());
    } catch (const BackupFailure& failure) {
        showWarningBox(this, QString("Could not write the backup of the loaded data to %1: %2")
                                 .arg(failure.folder, failure.reason));
    } catch (const TableFileError& error) {
        showWarningBox(this, QString("Could not write the backup of the loaded data to %1: %2")
                                 .arg(folder, utf16Of(error.reason())));
    }
}
