#pragma once

// Shared by the window's transfers: how a transfer's events reach the
// window's thread.

#include "line_factory.h"
#include "load_transfer.h"
#include "outcome_texts.h"
#include "recording_line.h"
#include "serial_line.h"
#include "trace_folder.h"
#include "transfer_runner.h"
#include "transfer_status.h"

#include <filesystem>
#include <memory>

namespace kestrix {

// Relays what the link reports to the window's thread: every event here, and
// whatever else a transfer's events carry in the class derived for it. Posting
// only queues the work, so the worker never waits for the window.
template <typename Events> class TransferRelay : public Events {
public:
    TransferRelay(TransferStatus& status, const TransferRunner::Post& post)
        : status_(status), post_(post) {}

    void report(const TransferEvent& event) override {
        if (trace_)
            trace_->noted(detailText(event));
        post_([status = &status_, event] { status->show(event); });
    }

    // Runs transfer(line, events) over a new line from makeLine with every
    // byte and every event recorded; a port that would not open is shown, and
    // the trace is kept under name. Returns the transfer's result.
    template <typename Transfer>
    auto run(const LineFactory& makeLine, const std::filesystem::path& port, const char* name,
             Transfer transfer) {
        const std::unique_ptr<SerialLine> serialPort = makeLine();
        WireRecorder trace;
        RecordingLine line(*serialPort, trace);
        trace_ = &trace;
        const auto result = transfer(line, static_cast<Events&>(*this));
        trace_ = nullptr;
        if (result.connection.outcome == ConnectOutcome::OpenFailed)
            post_([status = &status_, error = result.connection.openError] {
                status->showOpenFailure(error);
            });
        keepTransferTrace(trace, name, port);
        return result;
    }

protected:
    TransferStatus& status_;
    const TransferRunner::Post& post_;

private:
    // The trace of the transfer that run() is running: each event is noted in it.
    WireRecorder* trace_ = nullptr;
};

// The load, as TransferRelay::run takes it: Load Data and Verify... read the
// device alike.
inline auto loadingFrom(const std::filesystem::path& port) {
    return [&port](SerialLine& line, LoadEvents& events) {
        return loadFromDevice(line, port, events);
    };
}

} // namespace kestrix
