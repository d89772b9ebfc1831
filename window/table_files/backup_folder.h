#pragma once

#include <QDateTime>
#include <QString>

#include <stdexcept>
#include <string_view>

namespace kestrix {

// A backup that could not be written: the folder it was meant for and why.
// what() says both, in UTF-8.
class BackupFailure : public std::runtime_error {
public:
    BackupFailure(const QString& folder, const QString& reason)
        : std::runtime_error(
              QString("Could not write a backup to %1: %2").arg(folder, reason).toStdString()),
          folder(folder), reason(reason) {}

    QString folder;
    QString reason;
};

// Where backups of loaded data go: $XDG_DATA_HOME/kestrix/backups, or
// ~/.local/share/kestrix/backups when that variable is unset, empty or not an
// absolute path.
QString backupFolder();

// Writes text as a new file "kestrix-backup-YYYYMMDD-HHMMSS.csv" named after
// stamp in folder (made if missing), whole or not at all: a backup is never
// seen cut short, even when the program is killed while writing it, and the
// next backup sweeps away what such a write left. An existing file is never
// overwritten: a second backup within the same second takes "-2", "-3", ...
// before ".csv". Returns the file's path; throws BackupFailure.
QString writeBackupFile(const QString& folder, std::string_view text, const QDateTime& stamp);

} // namespace kestrix
