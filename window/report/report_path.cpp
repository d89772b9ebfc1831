#include "report_path.h"

#include "safe_file_name.h"
#include "setting_file.h"
#include "user_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kestrix {
namespace {

// The longest folder read back, in bytes: a path, not a file.
constexpr std::size_t kFolderLimit = 8192;
// Before a name that Windows keeps for a device: a site "con.2" would give one.
constexpr char kDevicePrefix[] = "report-";
constexpr char kReportSuffix[] = ".pdf";

std::filesystem::path reportFolderFile() {
    return userFolder(UserFolder::Window) / "report-folder";
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString reportFolder() {
    const QString kept = QString::fromUtf8(keptSetting(reportFolderFile(), kFolderLimit));
    return !kept.isEmpty() && QFileInfo(kept).isDir() ? kept : documentsFolder();
}

} // namespace

QString suggestedReportPath(const ReportNames& names, QDate date) {
    std::string words;
    for (const std::string& word : {names.site, names.unit})
        if (!word.empty())
            words += word + ' ';
    words += date.toString(Qt::ISODate).toStdString();
    const std::string name = safeFileName(words, kDevicePrefix) + kReportSuffix;
    return QDir(reportFolder()).filePath(QString::fromStdString(name));
}

// A folder that cannot be kept costs only the suggestion: the report is
// written, and the next one is suggested in the documents folder.
void keepReportFolder(const QString& path) {
    keepSetting(reportFolderFile(), QFileInfo(path).absolutePath().toStdString());
}

} // namespace kestrix
