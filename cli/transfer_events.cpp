#include "transfer_events.h"

#include "outcome_texts.h"

namespace kestrix::cli {

void EventOutput::report(const TransferEvent& event) {
    progress_.status(statusText(event));
    trace_.note(event);
}

void LoadIntoImage::record(const DownloadRecord& record) {
    store_.record(record);
    output_.advance(++records_);
}

} // namespace kestrix::cli
