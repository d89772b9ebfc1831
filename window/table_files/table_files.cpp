/*
 * Opens, reads, saves and backs up table files for the window, showing each failure in a box. open
 * and read share readLabelled, which turns a path into an image or a reported failure; open then
 * hands the image to the document, while read returns it and leaves the document alone. open and
 * save also pass their outcome, good or bad, to record, which notes it in the history when there
 * is a recorder. readFailure_ carries the text of a failed reading from readLabelled to open.
 */
#include "table_files.h"

#include "backup_folder.h"
#include "device_document.h"
#include "error_box.h"
#include "file_read.h"
#include "file_replace.h"
#include "history_recorder.h"
#include "path_text.h"
#include "qt_path.h"
#include "sha256.h"
#include "table_file.h"
#include "translated_phrase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>

namespace kestrix {
namespace {

// The context of this file's texts among the window's translations.
constexpr char kContext[] = "kestrix::TableFiles";
// The macro only marks the text for translation; it stays English until translate() looks it up at
// the moment of use.
constexpr char kTableFileFilter[] =
    QT_TRANSLATE_NOOP("kestrix::TableFiles", "Table files (*.csv);;All files (*)");
constexpr char kTableFileSuffix[] = "csv";
constexpr char kSaveFailure[] = QT_TRANSLATE_NOOP("kestrix::TableFiles", "Could not save %1: %2");
constexpr char kBackupFailure[] = QT_TRANSLATE_NOOP(
    "kestrix::TableFiles", "Could not write the backup of the loaded data to %1: %2");
constexpr char kReportFilter[] =
    QT_TRANSLATE_NOOP("kestrix::TableFiles", "PDF files (*.pdf);;All files (*)");
constexpr char kReportSuffix[] = "pdf";

QString withSuffix(const QString& path, const char* suffix) {
    // An empty path is a cancelled dialog and must stay empty, or the bare suffix would pass for a
    // chosen file. Any suffix counts: "unit" becomes "unit.csv", but "unit.2" stays as it is.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + "." + suffix;
}

// The folder a compare starts in: the backups, where there are any.
QString compareFolder() {
    const QString backups = backupFolder();
    // An empty string leaves the starting folder to Qt.
    return QFileInfo(backups).isDir() ? backups : QString();
}

// The usual file dialogs, a save starting at suggested when there is one; a
// name typed without a suffix is saved as .csv, or as .pdf for a report.
QString chooseWithDialog(QWidget* parent, TableFileAction action, const QString& suggested) {
    const QString filter = QCoreApplication::translate(kContext, kTableFileFilter);
    if (action == TableFileAction::Open)
        return QFileDialog::getOpenFileName(
            parent, QCoreApplication::translate("kestrix::TableFiles", "Open Table"), QString(),
            filter);
    if (action == TableFileAction::Compare)
        return QFileDialog::getOpenFileName(
            parent, QCoreApplication::translate("kestrix::TableFiles", "Compare with File"),
            compareFolder(), filter);
    if (action == TableFileAction::Report)
        return withSuffix(
            QFileDialog::getSaveFileName(
                parent, QCoreApplication::translate("kestrix::TableFiles", "Save report as PDF"),
                suggested, QCoreApplication::translate(kContext, kReportFilter)),
            kReportSuffix);
    return withSuffix(QFileDialog::getSaveFileName(
                          parent, QCoreApplication::translate("kestrix::TableFiles", "Save Table"),
                          suggested, filter),
                      kTableFileSuffix);
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

QString utf16Of(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A failure as the history records it, in English, and as its box shows it,
// in the window's language.
struct Failure {
    QString recorded;
    QString shown;
};

// All values go into a single arg call, so a path that itself contains "%1" is not taken for a
// marker, as it could be with chained calls.
template <typename... Values> Failure failure(const char* format, const Values&... values) {
    return {QString::fromLatin1(format).arg(values...),
            QCoreApplication::translate(kContext, format).arg(values...)};
}

// The same with a last value that is the reason of a layer below, recorded
// in English and shown translated.
template <typename... Values>
Failure failure(const char* format, const Phrase& reason, const Values&... values) {
    // The reason comes first among the arguments but fills the last marker: with kSaveFailure, a
    // reason and a file name, the name becomes %1 and the reason %2.
    return {QString::fromLatin1(format).arg(values..., QString::fromStdString(reason.text())),
            QCoreApplication::translate(kContext, format).arg(values..., translatedPhrase(reason))};
}

} // namespace

TableFiles::TableFiles(QWidget* window, DeviceDocument& document)
    : window_(window), document_(document) {}

QString TableFiles::choose(TableFileAction action, QWidget* over, const QString& suggested) const {
    QWidget* const parent = over ? over : window_;
    // A chooser set in choose_ replaces the dialogs altogether; it gets the parent and the action,
    // but not the suggested path.
    return choose_ ? choose_(parent, action) : chooseWithDialog(parent, action, suggested);
}

bool TableFiles::open(const QString& path) {
    std::string bytes;
    const std::optional<LabelledImage> opened =
        readLabelled(path, TableFileAction::Open, nullptr, bytes);
    if (!opened) {
        // readLabelled has already shown the box, so only the history entry is left to make, with
        // no image and no bytes.
        record("open", path, std::nullopt, {}, readFailure_);
        return false;
    }
    // Must come before record, which takes the labels from the document: the entry then follows
    // the hand-over of the file's own labels.
    document_.open(opened->image, opened->labels);
    record("open", path, opened->image, bytes, {});
    return true;
}

std::optional<DeviceImage> TableFiles::read(const QString& path, TableFileAction action,
                                            QWidget* over) {
    // Needed only to satisfy readLabelled: this way of reading makes no history entry, so the
    // bytes are dropped, as are the labels.
    std::string bytes;
    std::optional<LabelledImage> read = readLabelled(path, action, over, bytes);
    if (!read)
        return std::nullopt;
    return std::move(read->image);
}

std::optional<LabelledImage> TableFiles::readLabelled(const QString& path, TableFileAction action,
                                                      QWidget* over, std::string& bytes) {
    const bool comparing = action == TableFileAction::Compare;
    QWidget* const parent = over ? over : window_;
    const std::filesystem::path file = filesystemPath(path);
    try {
        // One byte over the limit is enough to tell: with a limit of L, L + 1 bytes in hand mean
        // the file is too long, while L may still fit. The buffer is the caller's, so that open
        // can have the very bytes that were parsed hashed, without a second reading.
        bytes = readFileStart(file, kTableFileLimit + 1);
        return readLabelledTableFileStart(bytes, file);
    } catch (const FileReadError& error) {
        const Failure refused = failure(
            comparing ? QT_TRANSLATE_NOOP("kestrix::TableFiles", "Could not compare with %1: %2")
                      : QT_TRANSLATE_NOOP("kestrix::TableFiles", "Could not open %1: %2"),
            path, utf16Of(error.problem().reason));
        // The return value can only say that there is no image, so the English text waits here for
        // open to record. A failed compare sets it too, which does no harm, as open uses it only
        // right after its own failed reading.
        readFailure_ = refused.recorded;
        showWarningBox(parent, refused.shown);
    } catch (const TableFileError& error) {
        // The reason phrase fills %3, after the file name and the line number.
        const Failure refused = failure(
            comparing ? QT_TRANSLATE_NOOP("kestrix::TableFiles", "%1 was not compared: line %2: %3")
                      : QT_TRANSLATE_NOOP("kestrix::TableFiles", "%1 was not opened: line %2: %3"),
            error.reasonPhrase(), fileName(path), QString::number(error.line()));
        readFailure_ = refused.recorded;
        showWarningBox(parent, refused.shown);
    }
    return std::nullopt;
}

bool TableFiles::save(const QString& path) {
    std::string text;
    try {
        // The whole text is made before the file is touched, so an image that cannot be written as
        // a table leaves an existing file as it was.
        text = writeTableFile(document_.image(), document_.labels());
    } catch (const TableFileError& error) {
        const Failure refused = failure(kSaveFailure, error.reasonPhrase(), fileName(path));
        showWarningBox(window_, refused.shown);
        record("save", path, std::nullopt, {}, refused.recorded);
        return false;
    }
    if (const auto problem = replaceFile(filesystemPath(path), text)) {
        // This reason is plain text rather than a Phrase, so it reads the same in the history and
        // in the box; only the words around it are translated.
        const Failure refused =
            failure(kSaveFailure, qtPath(problem->path), utf16Of(problem->reason));
        showWarningBox(window_, refused.shown);
        record("save", path, std::nullopt, {}, refused.recorded);
        return false;
    }
    // Reached only once the file is replaced, so a failed save never marks the document as saved.
    document_.saved();
    record("save", path, document_.image(), text, {});
    return true;
}

// A file's action is recorded with the unit's labels, compared with the unit's
// last image but never taken for it: the device holds what it held.
void TableFiles::record(const char* action, const QString& path,
                        const std::optional<DeviceImage>& image, const std::string& bytes,
                        const QString& failure) {
    if (!recorder_)
        return;
    ActionNotes notes;
    notes.action = action;
    // The failure text alone decides the outcome: empty means success, so a caller reporting a
    // failure must pass some text.
    notes.outcome = failure.isEmpty() ? Outcome::Success : Outcome::File;
    notes.status = failure.toStdString();
    notes.error = failure.toStdString();
    std::error_code error;
    const std::filesystem::path file = filesystemPath(path);
    // A relative path would mean something else from another working directory, so the absolute
    // one is recorded. The error code keeps this from throwing over a file system error; the path
    // is then noted as given.
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    notes.filePath = pathText(error ? file : absolute);
    notes.image = image;
    notes.complete = image.has_value();
    notes.onDevice = false;
    // Without an image the callers pass no bytes, and a hash of nothing would look like that of a
    // real file.
    if (image)
        notes.fileSha256 = sha256Hex(bytes);
    notes.labels = document_.labels();
    recorder_->record(std::move(notes));
}

// Takes the text from downloaded(), not from image() as save does, and makes no history entry.
// Both kinds of failure end in a box here, so the caller is not told of them.
void TableFiles::backUpLoadedImage() {
    const QString folder = backupFolder();
    try {
        writeBackupFile(folder, writeTableFile(document_.downloaded()),
                        QDateTime::currentDateTime());
    } catch (const BackupFailure& failure) {
        showWarningBox(window_, QCoreApplication::translate(kContext, kBackupFailure)
                                    .arg(failure.folder, failure.reason));
    } catch (const TableFileError& error) {
        showWarningBox(window_, QCoreApplication::translate(kContext, kBackupFailure)
                                    .arg(folder, translatedPhrase(error.reasonPhrase())));
    }
}

} // namespace kestrix
