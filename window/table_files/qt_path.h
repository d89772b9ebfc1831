#pragma once

#include <QString>

#include <filesystem>

namespace kestrix {

// A path that Qt holds (a file dialog's answer, a folder in a message) as the
// file system takes it, and back. On Windows the path goes as UTF-16, never
// through the local 8-bit code page, so that every character of a name
// survives; elsewhere as UTF-8, the encoding of file names there.
std::filesystem::path filesystemPath(const QString& path);
QString qtPath(const std::filesystem::path& path);

} // namespace kestrix
