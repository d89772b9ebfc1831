#include "transfer_events.h"

namespace kestrix::cli {

void LoadIntoImage::record(const DownloadRecord& record) {
    store_.record(record);
    progress_.advance(++records_);
}

} // namespace kestrix::cli
