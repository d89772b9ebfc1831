#include "trace_output.h"

#include "wire_dump.h"

#include <cstdio>

namespace kestrix::cli {

TraceOutput::TraceOutput(SerialPort& port, const QString& file, std::string heading)
    : port_(port), file_(file), heading_(std::move(heading)) {
    if (!file_.isEmpty())
        port_.setRecorder(&recorder_);
}

TraceOutput::~TraceOutput() {
    if (file_.isEmpty())
        return;
    port_.setRecorder(nullptr);
    const auto failure =
        saveWireDump(file_.toStdString(), formatWireDump(recorder_.events(), heading_));
    if (failure)
        std::fprintf(stderr, "kestrix-cli: trace not written: %s\n", failure->c_str());
}

} // namespace kestrix::cli
