#pragma once

#include "device_image.h"
#include "image_download.h"
#include "load_transfer.h"
#include "progress_report.h"
#include "send_transfer.h"

namespace kestrix::cli {

// A load's events: the records and settings go into the image, the status
// texts and the count of records to the progress report.
class LoadIntoImage final : public LoadEvents {
public:
    LoadIntoImage(DeviceImage& image, ProgressReport& progress)
        : store_(image), progress_(progress) {}

    void status(std::string_view text) override { progress_.status(text); }
    void record(const DownloadRecord& record) override;
    void settings(const DownloadSettings& settings) override { store_.settings(settings); }

private:
    ImageDownload store_;
    ProgressReport& progress_;
    int records_ = 0;
};

// A send's events: status texts and the index reached go to the progress report.
class SendProgress final : public SendEvents {
public:
    explicit SendProgress(ProgressReport& progress) : progress_(progress) {}

    void status(std::string_view text) override { progress_.status(text); }
    void sending(const PlannedRecord& record) override { progress_.advance(record.index + 1); }

private:
    ProgressReport& progress_;
};

} // namespace kestrix::cli
