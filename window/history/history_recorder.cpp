#include "history_recorder.h"

#include "file_read.h"
#include "file_replace.h"
#include "live_announcement.h"
#include "user_folders.h"

#include <QLabel>
#include <QStatusBar>

namespace kestrix {
namespace {

// The longest technician's name read back, in bytes: a name, not a file.
constexpr std::size_t kTechnicianLimit = 200;

std::filesystem::path technicianFile() {
    return userFolder(UserFolder::Window) / "technician";
}

// The name kept, or none when none was kept or the file cannot be read.
std::string keptTechnician() {
    try {
        std::string name = readFileStart(technicianFile(), kTechnicianLimit);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        return name;
    } catch (const FileReadError&) {
        return {};
    }
}

QString problemText(const char* what, const FileProblem& problem) {
    return QStringLiteral("%1 not written: %2")
        .arg(QString::fromLatin1(what), QString::fromStdString(problem.text()));
}

} // namespace

HistoryRecorder::HistoryRecorder(QStatusBar* statusBar)
    : warning_(new QLabel(statusBar)), announcement_(new LiveAnnouncement(statusBar)),
      technician_(keptTechnician()) {
    warning_->setObjectName(QStringLiteral("HistoryWarning"));
    warning_->setAccessibleName(QStringLiteral("History warning"));
    warning_->hide();
    statusBar->addPermanentWidget(warning_);
}

void HistoryRecorder::setTechnician(const std::string& name) {
    technician_ = name;
    std::error_code ignored; // a folder that cannot be made fails the write, which says why
    std::filesystem::create_directories(technicianFile().parent_path(), ignored);
    if (const auto problem = replaceFile(technicianFile(), name + "\n"))
        warn(problemText("Technician", *problem));
}

void HistoryRecorder::record(ActionNotes notes) {
    notes.program = "kestrix";
    notes.technician = technician_;
    const RecordingProblems problems = recordAction(notes);
    if (problems.history)
        warn(problemText("History", *problems.history));
    else if (problems.unitImage)
        warn(problemText("Unit image", *problems.unitImage));
    else
        warning_->hide();
}

QString HistoryRecorder::warning() const {
    return warning_->isHidden() ? QString() : warning_->text();
}

void HistoryRecorder::warn(const QString& text) {
    warning_->setText(text);
    warning_->setToolTip(text);
    warning_->show();
    announcement_->announce(text);
}

} // namespace kestrix
