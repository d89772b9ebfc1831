/*
 * Converts paths between Qt and the file system through UTF-8 strings.
 */
#include "qt_path.h"

namespace kestrix {

std::filesystem::path filesystemPath(const QString& path) {
    return path.toStdString();
}

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace kestrix
