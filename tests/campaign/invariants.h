#pragma once

#include "run_execution.h"
#include "run_plan.h"

#include <QStringList>

namespace kestrix::campaign {

// Every invariant the run broke, each as a sentence; empty when it kept them
// all:
//   - the exit status is the one the device's fault calls for (a hang-up or a
//     long silence may turn it into a device failure), and a failure says why;
//   - the run ends within the bound its time-outs give, and at once after a
//     hang-up;
//   - a silence longer than a read waits is reported, not waited out;
//   - an output file is complete and right, or the old one is untouched, with
//     nothing left beside it;
//   - after a successful send the device holds what was sent;
//   - verify names the difference between the file and the device.
QStringList brokenInvariants(const RunPlan& plan, const RunObservation& seen);

} // namespace kestrix::campaign
