#include "transfer_events.h"

#include "outcome_texts.h"
#include "stop_signals.h"

namespace kestrix::cli {

namespace {

bool completesTransfer(const TransferEvent& event) {
    if (const auto* ended = std::get_if<event::DownloadEnded>(&event))
        return ended->end == DownloadEnd::Complete;
    if (const auto* settings = std::get_if<event::SettingsSent>(&event))
        return settings->delivered;
    return false;
}

} // namespace

// Once a stop has come, the transfer's further events are what the stop
// made of it (a record unanswered, a download cut short): the progress
// tells none of them, so that the stop is the one thing said of the end.
void EventOutput::report(const TransferEvent& event) {
    if (completesTransfer(event))
        progress_.complete();
    if (stopSignal() == 0)
        progress_.status(statusText(event));
    trace_.note(event);
}

void LoadIntoImage::record(const DownloadRecord& record) {
    store_.record(record);
    ++records_;
    output_.advance(record.index + 1);
}

void SendProgress::report(const TransferEvent& event) {
    if (std::holds_alternative<event::RecordAccepted>(event))
        ++accepted_;
    output_.report(event);
}

} // namespace kestrix::cli
