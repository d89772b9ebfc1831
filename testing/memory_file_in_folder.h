#pragma once

#include "file_contents.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kestrix::testing {

// Writes a simulator memory (the text of a memory file) into folder as name,
// for kestrix-sim's --memory: the file's path, or an empty one when it could
// not be written, which the simulator then refuses.
inline QString writeMemoryFile(const QTemporaryDir& folder, const QByteArray& memory,
                               const QString& name = QStringLiteral("memory.txt")) {
    const QString path = folder.filePath(name);
    return writeFile(path, memory) ? path : QString();
}

} // namespace kestrix::testing
