#pragma once

#include "command_report.h"
#include "recording_line.h"
#include "transfer_event.h"
#include "wire_recorder.h"

#include <filesystem>
#include <string>

namespace kestrix::cli {

// The --trace file of a command: line() is the port to use, recorded while
// the object lives when a file is given, with the transfer's events noted in
// words among the bytes, and the dump is written when the transfer is over.
// A trace that cannot be written then is a warning of the report; the
// command's outcome stands.
class TraceOutput {
public:
    TraceOutput(SerialLine& port, std::filesystem::path file, std::string heading,
                CommandReport& report);
    ~TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    SerialLine& line() { return file_.empty() ? port_ : recording_; }
    // Notes the event in words among the bytes, when a file is given.
    void note(const TransferEvent& event);

private:
    SerialLine& port_;
    std::filesystem::path file_;
    std::string heading_;
    CommandReport& report_;
    WireRecorder recorder_;
    RecordingLine recording_;
};

} // namespace kestrix::cli
