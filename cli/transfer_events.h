#pragma once

#include "device_image.h"
#include "image_download.h"
#include "load_transfer.h"
#include "outcome_texts.h"
#include "progress_report.h"
#include "send_transfer.h"

namespace kestrix::cli {

// A load's events: the records and settings go into the image, the status
// text of each event and the count of records to the progress report.
class LoadIntoImage final : public LoadEvents {
public:
    LoadIntoImage(DeviceImage& image, ProgressReport& progress)
        : store_(image), progress_(progress) {}

    void report(const TransferEvent& event) override { progress_.status(statusText(event)); }
    void record(const DownloadRecord& record) override;
    void settings(const DownloadSettings& settings) override { store_.settings(settings); }

private:
    ImageDownload store_;
    ProgressReport& progress_;
    int records_ = 0;
};

// A send's events: the status text of each event and the index reached go to the progress report.
class SendProgress final : public SendEvents {
public:
    explicit SendProgress(ProgressReport& progress) : progress_(progress) {}

    void report(const TransferEvent& event) override { progress_.status(statusText(event)); }
    void sending(const PlannedRecord& record) override { progress_.advance(record.index + 1); }

private:
    ProgressReport& progress_;
};

} // namespace kestrix::cli
