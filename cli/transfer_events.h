#pragma once

#include "device_image.h"
#include "image_download.h"
#include "load_transfer.h"
#include "progress_sink.h"
#include "send_transfer.h"
#include "trace_output.h"

namespace kestrix::cli {

// Where a command's transfer events go: the status text of each to the
// progress report (none once a stop signal has come), its fuller words into
// the trace. A complete transfer fills the bar before its last status text.
class EventOutput {
public:
    EventOutput(ProgressSink& progress, TraceOutput& trace) : progress_(progress), trace_(trace) {}

    void report(const TransferEvent& event);
    void advance(int done) { progress_.advance(done); }

private:
    ProgressSink& progress_;
    TraceOutput& trace_;
};

// A load's events: the records and settings go into the image; the events and
// the indices reached to the output.
class LoadIntoImage final : public LoadEvents {
public:
    LoadIntoImage(DeviceImage& image, EventOutput& output) : store_(image), output_(output) {}

    void report(const TransferEvent& event) override { output_.report(event); }
    void record(const DownloadRecord& record) override;
    void settings(const DownloadSettings& settings) override { store_.settings(settings); }

    // The download records received so far.
    int records() const { return records_; }

private:
    ImageDownload store_;
    EventOutput& output_;
    int records_ = 0;
};

// A send's events: the events and the index reached go to the output.
class SendProgress final : public SendEvents {
public:
    explicit SendProgress(EventOutput& output) : output_(output) {}

    void report(const TransferEvent& event) override;
    void sending(const PlannedRecord& record) override {
        ++sent_;
        output_.advance(record.index + 1);
    }

    // The records that went out, and those the device has acknowledged, so far.
    int recordsSent() const { return sent_; }
    int recordsAccepted() const { return accepted_; }

private:
    EventOutput& output_;
    int sent_ = 0;
    int accepted_ = 0;
};

} // namespace kestrix::cli
