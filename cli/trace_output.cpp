/*
 * Records the traffic of a command's port, if a trace file is given, and saves it as a dump on
 * destruction.
 */
#include "trace_output.h"

#include "outcome_texts.h"
#include "wire_dump.h"

namespace kestrix::cli {

TraceOutput::TraceOutput(SerialLine& port, std::filesystem::path file, std::string heading,
                         CommandReport& report)
    : port_(port), file_(std::move(file)), heading_(std::move(heading)), report_(report),
      recording_(port, recorder_) {}

TraceOutput::~TraceOutput() {
    if (file_.empty())
        return;
    // A failure comes back as text and becomes a warning, so report_ must outlive this object.
    const auto failure = saveWireDump(file_, formatWireDump(recorder_.events(), heading_));
    if (failure)
        report_.warn("trace not written: " + *failure);
}

void TraceOutput::note(const TransferEvent& event) {
    if (!file_.empty())
        recorder_.noted(detailText(event));
}

} // namespace kestrix::cli
