#pragma once

#include "action_record.h"
#include "file_problem.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QStatusBar;

namespace kestrix {

class LiveAnnouncement;

// The window's records in the programming history: every load, send, verify,
// open and save adds one, with the technician named in the window (a setting
// of the window, kept in its folder). A record or a unit's image that cannot
// be written is a warning in the status bar, spoken to a screen reader, and
// changes nothing of the action's outcome.
class HistoryRecorder {
public:
    explicit HistoryRecorder(QStatusBar* statusBar);

    const std::string& technician() const { return technician_; }
    // Keeps the technician's name for the window's next records and runs; a
    // name that cannot be kept is shown as a warning and used for this run.
    void setTechnician(const std::string& name);

    // Adds the record of the window's action: notes with the program and the
    // technician added. Returns the indices of the unit's last image that a
    // complete send did not write, as the record names them.
    std::vector<int> record(ActionNotes notes);

    // The warning shown, empty while every record was written.
    QString warning() const;

private:
    void warn(const QString& text);

    QLabel* warning_;
    LiveAnnouncement* announcement_;
    std::string technician_;
};

} // namespace kestrix
