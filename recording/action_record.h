#pragma once

#include "action_outcome.h"
#include "device_image.h"
#include "file_problem.h"
#include "table_labels.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// What one load, send, verify, open or save gathered for its record in the
// history while it ran; whatever it did not get to stays unset.
struct ActionNotes {
    std::string action;  // load, send, verify, open or save
    std::string program; // kestrix-cli or kestrix
    // How it ended: the outcome, kestrix-cli's exit status, the window's
    // status text, and the failure's one line.
    Outcome outcome = Outcome::Unexpected;
    std::optional<int> exitStatus;
    std::string status;
    std::string error;
    std::string technician;

    std::optional<int> comNumber; // the Com number given
    std::filesystem::path device; // the port it opened, once known; empty for a file's action
    std::optional<std::int64_t> recordsReceived;
    std::optional<std::int64_t> recordsSent;
    std::optional<std::int64_t> recordsAccepted;
    // The device image: as loaded, as the device holds it once a send is
    // through (expectedAfterSend, whose entries that a send writes are the
    // ones the send wrote), or as a table file holds it; complete once the
    // action read or wrote all of it.
    std::optional<DeviceImage> image;
    bool complete = false;
    // Whether a complete image is what the unit holds now (a transfer's), so
    // that it becomes the unit's last; a file's image is compared with the
    // unit's last but never replaces it.
    bool onDevice = true;
    std::string filePath;   // the table file read or written
    std::string fileSha256; // of its bytes
    TableLabels labels;     // of the unit
};

// What could not be written of an action's record: the history's line, the
// unit's image. Nothing of it changes the action's outcome.
struct RecordingProblems {
    std::optional<FileProblem> history;
    std::optional<FileProblem> unitImage;
};

// What the record of an action found beyond its notes, for the action to
// tell, and what could not be written of it.
struct ActionRecording {
    // Of a complete send: the indices at which the unit's last image held
    // something that the send did not write (HistoryRecord::unwritten).
    std::optional<std::vector<int>> unwritten;
    RecordingProblems problems;
};

// Adds the record of an action to the history in the user's history folder,
// stamped now with who and where: the port's USB adapter looked up among the
// ports present, the changes from the previous image of the same unit, what
// a complete send left unwritten of that image, and the image kept as the
// unit's last when the action read or wrote the device whole.
ActionRecording recordAction(const ActionNotes& notes);

} // namespace kestrix
