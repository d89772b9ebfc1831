/*
 * Converts paths between Qt and the file system through wide strings.
 */
#include "qt_path.h"

namespace kestrix {

std::filesystem::path filesystemPath(const QString& path) {
    return path.toStdWString();
}

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdWString(path.wstring());
}

} // namespace kestrix
