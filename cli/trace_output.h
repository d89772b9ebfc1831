#pragma once

#include "serial_port.h"
#include "wire_recorder.h"

#include <filesystem>
#include <string>

namespace kestrix::cli {

// The --trace file of a command: records what crosses the port while the
// object lives, and writes the dump when the transfer is over. A trace that
// cannot be written is reported on standard error; the command's outcome
// stands. Without a file name nothing is recorded.
class TraceOutput {
public:
    TraceOutput(SerialPort& port, std::filesystem::path file, std::string heading);
    ~TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

private:
    SerialPort& port_;
    std::filesystem::path file_;
    std::string heading_;
    WireRecorder recorder_;
};

} // namespace kestrix::cli
