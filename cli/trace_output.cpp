#include "trace_output.h"

#include "outcome_texts.h"
#include "wire_dump.h"

#include <cstdio>

namespace kestrix::cli {

TraceOutput::TraceOutput(SerialLine& port, std::filesystem::path file, std::string heading)
    : port_(port), file_(std::move(file)), heading_(std::move(heading)),
      recording_(port, recorder_) {}

TraceOutput::~TraceOutput() {
    if (file_.empty())
        return;
    const auto failure = saveWireDump(file_, formatWireDump(recorder_.events(), heading_));
    if (failure)
        std::fprintf(stderr, "kestrix-cli: trace not written: %s\n", failure->c_str());
}

void TraceOutput::note(const TransferEvent& event) {
    if (!file_.empty())
        recorder_.noted(detailText(event));
}

} // namespace kestrix::cli
