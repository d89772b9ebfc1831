/*
 * Builds the paths at which the help file may lie, starting from the executable's folder, and
 * picks the first that exists.
 */
#include "help_file.h"

#include <QDir>
#include <QFileInfo>

namespace kestrix {

namespace {

// The installed help's folder, relative to the installed executable's.
constexpr char kInstalledHelpFolder[] = "../share/kestrix";

} // namespace

QStringList helpFileCandidates(const QString& executableFolder) {
    const QDir folder(executableFolder);
    const QString fileName = QString::fromLatin1(kHelpFileName);
    // cleanPath resolves the ".." in the text of the path alone: from /opt/bin the second
    // candidate becomes /opt/share/kestrix/Kestrix3.qch.
    return {QDir::cleanPath(folder.filePath(fileName)),
            QDir::cleanPath(folder.filePath(QString::fromLatin1(kInstalledHelpFolder) +
                                            QLatin1Char('/') + fileName))};
}

QString findHelpFile(const QString& executableFolder) {
    for (const QString& candidate : helpFileCandidates(executableFolder))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

} // namespace kestrix
