#include "table_file_io.h"

#include "exit_status.h"
#include "table_file.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <string>

namespace kestrix::cli {

namespace {

[[noreturn]] void fileFailure(const QString& file, const QString& reason) {
    throw CliFailure(ExitStatus::File, QStringLiteral("%1: %2").arg(file, reason).toStdString());
}

} // namespace

DeviceImage readImageFile(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fileFailure(file, in.errorString());
    const QByteArray text = in.readAll();
    if (in.error() != QFileDevice::NoError)
        fileFailure(file, in.errorString());
    try {
        return readTableFile(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    } catch (const TableFileError& error) {
        fileFailure(file, QString::fromStdString(error.what())); // names the line
    }
}

void writeImageFile(const DeviceImage& image, const QString& file) {
    const std::string text = writeTableFile(image);
    if (file.isEmpty()) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            throw CliFailure(ExitStatus::File, "cannot write to standard output");
        return;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        fileFailure(file, out.errorString());
    out.write(text.data(), static_cast<qint64>(text.size()));
    if (!out.commit())
        fileFailure(file, out.errorString());
}

} // namespace kestrix::cli
