#include "trace_output.h"

#include "wire_dump.h"

#include <cstdio>

namespace kestrix::cli {

TraceOutput::TraceOutput(SerialPort& port, std::filesystem::path file, std::string heading)
    : port_(port), file_(std::move(file)), heading_(std::move(heading)) {
    if (!file_.empty())
        port_.setRecorder(&recorder_);
}

TraceOutput::~TraceOutput() {
    if (file_.empty())
        return;
    port_.setRecorder(nullptr);
    const auto failure = saveWireDump(file_, formatWireDump(recorder_.events(), heading_));
    if (failure)
        std::fprintf(stderr, "kestrix-cli: trace not written: %s\n", failure->c_str());
}

} // namespace kestrix::cli
