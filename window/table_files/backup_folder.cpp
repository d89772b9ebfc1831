/*
 * Puts a text into a new file named after a time stamp, in a folder made on demand.
 * writeBackupFile has no check of its own for a free name: it lets createNewFile decide, and moves
 * to the next candidate when told neither Written nor Failed. Failures of the folder and of the
 * file both leave as BackupFailure.
 */
#include "backup_folder.h"

#include "file_replace.h"
#include "qt_path.h"
#include "user_folders.h"

#include <QDir>

#include <filesystem>
#include <system_error>

namespace kestrix {
namespace {

constexpr char kStampFormat[] = "yyyyMMdd-HHmmss";
constexpr char kNamePrefix[] = "kestrix-backup-";
constexpr char kNameSuffix[] = ".csv";

// A folder that is already there is no error, and missing parents are made too.
void makeFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(filesystemPath(folder), error);
    if (error)
        throw BackupFailure(folder, QString::fromStdString(error.message()));
}

// For a stamp S, attempt 1 gives kestrix-backup-S.csv and attempt 2 gives kestrix-backup-S-2.csv.
QString candidateName(const QDateTime& stamp, int attempt) {
    const QString base = kNamePrefix + stamp.toString(kStampFormat);
    return attempt == 1 ? base + kNameSuffix : base + "-" + QString::number(attempt) + kNameSuffix;
}

} // namespace

QString backupFolder() {
    return qtPath(userFolder(UserFolder::Backups));
}

// Each name of the series is tried in turn until one is new; a backup is
// written whole under that name or not at all.
QString writeBackupFile(const QString& folder, std::string_view text, const QDateTime& stamp) {
    makeFolder(folder);
    for (int attempt = 1;; ++attempt) {
        const QString path = QDir(folder).filePath(candidateName(stamp, attempt));
        const NewFileResult result =
            createNewFile(filesystemPath(path), text, {kNamePrefix, kNameSuffix});
        if (result.outcome == NewFileOutcome::Written)
            return path;
        if (result.outcome == NewFileOutcome::Failed)
            throw BackupFailure(folder, QString::fromStdString(result.problem->reason));
    }
}

} // namespace kestrix
