/*
 * Completes a transfer's notes with its ending and its technician, hands them to recordAction and
 * turns what could not be kept into warnings.
 */
#include "history_recording.h"

#include "local_identity.h"
#include "outcome_texts.h"

namespace kestrix::cli {

namespace {

void warnUnless(const std::optional<FileProblem>& problem, const char* what,
                CommandReport& report) {
    if (problem)
        report.warn(std::string(what) + " not written: " + problem->text());
}

} // namespace

void recordTransfer(ActionNotes notes, CommandReport& report) {
    // Taken before the warnings below are added, so the record tells how the transfer ended and
    // nothing of its own recording.
    const CommandReport::Ending ending = report.ending();
    notes.program = "kestrix-cli";
    notes.outcome = ending.outcome;
    notes.exitStatus = ending.exitStatus;
    notes.error = ending.error;
    notes.technician = technicianName();
    const ActionRecording recording = recordAction(notes);
    // No warning when the value is absent, nor when it is there but empty.
    if (recording.unwritten && !recording.unwritten->empty())
        report.warn(unwrittenPhrase(*recording.unwritten).text());
    warnUnless(recording.problems.history, "history", report);
    warnUnless(recording.problems.unitImage, "unit image", report);
}

} // namespace kestrix::cli
