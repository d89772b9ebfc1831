/*
 * Writes a text into a new file named by a time stamp and never overwrites an existing one.
 * writeBackupFile() makes the folder, opens the first free name and returns its path; each step
 * that fails throws BackupFailure with the folder and the reason.
 */
#include "backup_folder.h"

#include "user_folders.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace kestrix {
namespace {

constexpr char kStampFormat[] = "yyyyMMdd-HHmmss";

void makeFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder.toStdString(), error);
    if (error)
        throw BackupFailure{folder, QString::fromStdString(error.message())};
}

QString candidateName(const QDateTime& stamp, int attempt) {
    const QString base = "kestrix-backup-" + stamp.toString(kStampFormat);
    // The numbering starts at the second attempt: stamp.csv, stamp-2.csv, stamp-3.csv.
    return attempt == 1 ? base + ".csv" : base + "-" + QString::number(attempt) + ".csv";
}

// Opens the first name of the series that does not exist yet.
void openNewFile(QFile& file, const QString& folder, const QDateTime& stamp) {
    for (int attempt = 1;; ++attempt) {
        file.setFileName(QDir(folder).filePath(candidateName(stamp, attempt)));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        // A name already taken leads to the next attempt; any other failure would repeat for every
        // name, so it ends the loop.
        if (!file.exists())
            throw BackupFailure{folder, file.errorString()};
    }
}

} // namespace

QString backupFolder() {
    return QString::fromStdString((dataHome() / "kestrix" / "backups").string());
}

QString writeBackupFile(const QString& folder, const QByteArray& text, const QDateTime& stamp) {
    makeFolder(folder);
    QFile file;
    openNewFile(file, folder, stamp);
    if (file.write(text) != text.size() || !file.flush()) {
        // Read before remove(), which resets the file's error.
        const QString reason = file.errorString();
        file.remove();
        throw BackupFailure{folder, reason};
    }
    return file.fileName();
}

} // namespace kestrix
