#pragma once

#include "serial_port.h"
#include "wire_recorder.h"

#include <QString>

#include <string>

namespace kestrix::cli {

// The --trace file of a command: records what crosses the port while the
// object lives, and writes the dump when the transfer is over. A trace that
// cannot be written is reported on standard error; the command's outcome
// stands. Without a file name nothing is recorded.
class TraceOutput {
public:
    TraceOutput(SerialPort& port, const QString& file, std::string heading);
    ~TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

private:
    SerialPort& port_;
    QString file_;
    std::string heading_;
    WireRecorder recorder_;
};

} // namespace kestrix::cli
