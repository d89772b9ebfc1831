#include "history_recording.h"

#include <cstdlib>

namespace kestrix::cli {

namespace {

// The technician named for the record, when one is set.
constexpr const char* kTechnicianVariable = "KESTRIX_TECHNICIAN";

std::string technician() {
    const char* name = std::getenv(kTechnicianVariable);
    return name == nullptr ? std::string() : std::string(name);
}

void warnUnless(const std::optional<FileProblem>& problem, const char* what,
                CommandReport& report) {
    if (problem)
        report.warn(std::string(what) + " not written: " + problem->text());
}

} // namespace

void recordTransfer(TransferNotes notes, CommandReport& report) {
    const CommandReport::Ending ending = report.ending();
    notes.program = "kestrix-cli";
    notes.outcome = std::string(ending.outcome);
    notes.exitStatus = ending.exitStatus;
    notes.error = ending.error;
    notes.technician = technician();
    const RecordingProblems problems = recordAction(notes);
    warnUnless(problems.history, "history", report);
    warnUnless(problems.unitImage, "unit image", report);
}

} // namespace kestrix::cli
