#pragma once

#include "device_image.h"
#include "download_parser.h"

namespace kestrix {

// Stores what a download brings into a device image, as the window stores it
// into its table and controls: each record at its index (a pendant ticks the
// version-2.4 switch), the settings into their texts. A setting that did not
// arrive keeps its text.
class ImageDownload : public DownloadEvents {
public:
    explicit ImageDownload(DeviceImage& image) : image_(image) {}

    void record(const DownloadRecord& record) override;
    void settings(const DownloadSettings& settings) override;

private:
    DeviceImage& image_;
};

} // namespace kestrix
