/*
 * Completes the notes of each action, hands them to recordAction and turns what could not be
 * written into one warning in the status bar. The technician's name is read from its setting file
 * once, at construction; from then on technician_ holds it and setTechnician replaces it in memory
 * and in the file. Both setTechnician and record warn through the same label, and a later record
 * without problems hides it again.
 */
#include "history_recorder.h"

#include "live_announcement.h"
#include "setting_file.h"
#include "user_folders.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

namespace kestrix {
namespace {

// The longest technician's name read back, in bytes: a name, not a file.
constexpr std::size_t kTechnicianLimit = 200;
constexpr char kContext[] = "kestrix::HistoryRecorder";

std::filesystem::path technicianFile() {
    return userFolder(UserFolder::Window) / "technician";
}

// The warning in the status bar, in the window's language: what is a text
// marked for translation in this file's context.
QString problemText(const char* what, const FileProblem& problem) {
    // Both texts go into one arg call, which fills the two places in a single pass: a "%1" or "%2"
    // inside the problem's text stays as it is.
    return QCoreApplication::translate("kestrix::HistoryRecorder", "%1 not written: %2")
        .arg(QCoreApplication::translate(kContext, what), QString::fromStdString(problem.text()));
}

} // namespace

HistoryRecorder::HistoryRecorder(QStatusBar* statusBar)
    : warning_(new QLabel(statusBar)), announcement_(new LiveAnnouncement(statusBar)),
      technician_(keptSetting(technicianFile(), kTechnicianLimit)) {
    warning_->setObjectName(QStringLiteral("HistoryWarning"));
    warning_->setAccessibleName(
        QCoreApplication::translate("kestrix::HistoryRecorder", "History warning"));
    warning_->hide();
    statusBar->addPermanentWidget(warning_);
}

void HistoryRecorder::setTechnician(const std::string& name) {
    technician_ = name;
    if (const auto problem = keepSetting(technicianFile(), name))
        warn(problemText(QT_TRANSLATE_NOOP("kestrix::HistoryRecorder", "Technician"), *problem));
}

std::vector<int> HistoryRecorder::record(ActionNotes notes) {
    notes.program = "kestrix";
    notes.technician = technician_;
    const ActionRecording recording = recordAction(notes);
    const RecordingProblems& problems = recording.problems;
    // The label holds one text, so when both writes failed the history's problem is the one shown.
    if (problems.history)
        warn(problemText(QT_TRANSLATE_NOOP("kestrix::HistoryRecorder", "History"),
                         *problems.history));
    else if (problems.unitImage)
        warn(problemText(QT_TRANSLATE_NOOP("kestrix::HistoryRecorder", "Unit image"),
                         *problems.unitImage));
    else
        warning_->hide();
    return recording.unwritten.value_or(std::vector<int>{});
}

QString HistoryRecorder::warning() const {
    // isHidden tells whether the label was hidden by hide(), so a warning counts even while the
    // window itself is not on the screen.
    return warning_->isHidden() ? QString() : warning_->text();
}

void HistoryRecorder::warn(const QString& text) {
    warning_->setText(text);
    warning_->setToolTip(text);
    warning_->show();
    announcement_->announce(text);
}

} // namespace kestrix
