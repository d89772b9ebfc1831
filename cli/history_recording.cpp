#include "history_recording.h"

#include "local_identity.h"

namespace kestrix::cli {

namespace {

void warnUnless(const std::optional<FileProblem>& problem, const char* what,
                CommandReport& report) {
    if (problem)
        report.warn(std::string(what) + " not written: " + problem->text());
}

} // namespace

void recordTransfer(ActionNotes notes, CommandReport& report) {
    const CommandReport::Ending ending = report.ending();
    notes.program = "kestrix-cli";
    notes.outcome = ending.outcome;
    notes.exitStatus = ending.exitStatus;
    notes.error = ending.error;
    notes.technician = technicianName();
    const RecordingProblems problems = recordAction(notes);
    warnUnless(problems.history, "history", report);
    warnUnless(problems.unitImage, "unit image", report);
}

} // namespace kestrix::cli
