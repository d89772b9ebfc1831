#pragma once

#include "run_plan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kestrix::campaign {

// What one run did, as seen from outside kestrix-cli.
struct RunObservation {
    // Why the run could not be set up (no simulator, no files); empty when it ran.
    QString setUpFailure;
    // False when kestrix-cli was still running at its time bound and was killed.
    bool ended = false;
    // Ended by a signal rather than with an exit status.
    bool crashed = false;
    int exitCode = -1;
    // From the start of kestrix-cli to its end.
    qint64 elapsedMs = 0;
    QByteArray out;
    QByteArray err;
    // When the line event happened, from the start of kestrix-cli; -1 when it
    // did not (kestrix-cli never connected, or had ended before).
    qint64 eventAtMs = -1;
    // A pause: kestrix-cli was still running when the paused side went on.
    bool runningAtResume = false;
    // Load: the output file after the run, and every other name in its folder.
    QByteArray outputFile;
    QStringList strayFiles;
    // Send: the memory the simulator saved after a complete upload (without
    // comments); empty when it saved none.
    QByteArray savedMemory;
};

// Runs the plan: kestrix-sim with the plan's memory and fault, kestrix-cli
// against it, the line event once it has connected. kestrix-cli is killed if
// it runs hardLimitMs. Safe to call from several threads at once.
RunObservation executeRun(const RunPlan& plan, qint64 hardLimitMs);

} // namespace kestrix::campaign
