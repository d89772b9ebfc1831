/*
 * Copies what a download brings into the image given at construction, one record or settings group
 * at a time; version24 is only switched on here, never back off.
 */
#include "image_download.h"

#include "download_store.h"

#include <string>

namespace kestrix {

void ImageDownload::record(const DownloadRecord& record) {
    if (storeDownloadRecord(image_.table, record))
        image_.settings.version24 = true;
}

void ImageDownload::settings(const DownloadSettings& settings) {
    if (settings.faultHours)
        image_.settings.faultHours = std::to_string(*settings.faultHours);
    if (settings.level1)
        image_.settings.level1 = *settings.level1;
    if (settings.level2)
        image_.settings.level2 = *settings.level2;
}

} // namespace kestrix
