#include "device_document.h"

#include "image_download.h"

namespace kestrix {

namespace {

// Indices 0 and 1 never take their rate from the index below.
constexpr int kFirstInheritingIndex = 2;

} // namespace

void DeviceDocument::userEdit() {
    if (displays_ == 0)
        unsaved_ = true;
}

void DeviceDocument::setRate(int index, std::int32_t rate) {
    image_.table.setRate(index, rate);
    userEdit();
}

void DeviceDocument::setDisabled(int index, bool disabled) {
    image_.table.setDisabled(index, disabled);
    userEdit();
}

void DeviceDocument::setPendant(int index, bool pendant) {
    image_.table.setPendant(index, pendant);
    userEdit();
}

void DeviceDocument::setCapcode(int index, const std::string& capcode) {
    image_.table.setCapcode(index, capcode);
    userEdit();
}

void DeviceDocument::setText(int index, const std::string& text) {
    image_.table.setText(index, text);
    userEdit();
}

void DeviceDocument::setTransmitterId(int index, const std::string& id) {
    image_.table.setTransmitterId(index, id);
    userEdit();
}

void DeviceDocument::setFaultHours(const std::string& text) {
    image_.settings.faultHours = text;
    userEdit();
}

void DeviceDocument::setLevel1(const std::string& text) {
    image_.settings.level1 = text;
    userEdit();
}

void DeviceDocument::setLevel2(const std::string& text) {
    image_.settings.level2 = text;
    userEdit();
}

void DeviceDocument::setVersion24(bool on) {
    image_.settings.version24 = on;
    userEdit();
}

void DeviceDocument::inheritRate(int index) {
    TransmitterTable& table = image_.table;
    if (index >= kFirstInheritingIndex && table.rate(index) == kRateNone)
        table.setRate(index, table.rate(index - 1));
}

std::int32_t DeviceDocument::rateToShow(int index) {
    TransmitterTable& table = image_.table;
    if (table.rate(index) == kRateNone)
        table.setRate(index, kRateSlow);
    return table.rate(index);
}

void DeviceDocument::open(const DeviceImage& image) {
    image_ = image;
    unsaved_ = false;
}

void DeviceDocument::saved() {
    unsaved_ = false;
}

void DeviceDocument::storeDownloaded(const DownloadRecord& record) {
    ImageDownload(image_).record(record);
}

void DeviceDocument::storeDownloaded(const DownloadSettings& settings) {
    ImageDownload(image_).settings(settings);
}

void DeviceDocument::loadEnded(bool complete) {
    if (complete)
        unsaved_ = false;
}

void DeviceDocument::recordSent(const PlannedRecord& record) {
    image_.table.setRate(record.index, record.rateAfter);
}

void DeviceDocument::sendEnded(bool done) {
    if (done)
        unsaved_ = false;
}

} // namespace kestrix
