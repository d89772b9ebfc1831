#pragma once

// Shared by the files of the window's transfers: how a transfer's events reach
// the window's thread.

#include "load_transfer.h"
#include "outcome_texts.h"
#include "recording_line.h"
#include "serial_line.h"
#include "tform1.h"
#include "trace_folder.h"

#include <filesystem>
#include <memory>

// Relays what the link reports to the window's thread: every event here, and
// whatever else a transfer's events carry in the class derived for it. Posting
// only queues the work, so the worker never waits for the window.
template <typename Events> class TForm1::Relay : public Events {
public:
    Relay(TForm1& window, const kestrix::TransferRunner::Post& post)
        : window_(window), post_(post) {}

    void report(const kestrix::TransferEvent& event) override {
        if (trace_)
            trace_->noted(kestrix::detailText(event));
        post_([window = &window_, event] { window->showTransferEvent(event); });
    }

    // Runs transfer(line, events) over a new line from makeLine with every
    // byte and every event recorded; a port that would not open is shown, and the trace is
    // kept under name. Returns the transfer's result.
    template <typename Transfer>
    auto run(const TForm1::LineFactory& makeLine, const std::filesystem::path& port,
             const char* name, Transfer transfer) {
        const std::unique_ptr<kestrix::SerialLine> serialPort = makeLine();
        kestrix::WireRecorder trace;
        kestrix::RecordingLine line(*serialPort, trace);
        trace_ = &trace;
        const auto result = transfer(line, static_cast<Events&>(*this));
        trace_ = nullptr;
        if (result.connection.outcome == kestrix::ConnectOutcome::OpenFailed)
            post_([window = &window_, error = result.connection.openError] {
                window->showOpenFailure(error);
            });
        kestrix::keepTransferTrace(trace, name, port);
        return result;
    }

protected:
    TForm1& window_;
    const kestrix::TransferRunner::Post& post_;

private:
    // The trace of the transfer that run() is running: each event is noted in it.
    kestrix::WireRecorder* trace_ = nullptr;
};

// The load, as Relay::run takes it: Load Data and Verify... read the device alike.
inline auto loadingFrom(const std::filesystem::path& port) {
    return [&port](kestrix::SerialLine& line, kestrix::LoadEvents& events) {
        return kestrix::loadFromDevice(line, port, events);
    };
}
