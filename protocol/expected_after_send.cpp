#include "expected_after_send.h"

#include "image_download.h"
#include "memory_stream.h"
#include "protocol_bytes.h"
#include "upload_records.h"

#include <cstdint>
#include <vector>

namespace kestrix {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in an upload record: SOH, index, STX, rate digit, capcode, text.
constexpr std::size_t kIndexOffset = 1;
constexpr std::size_t kRateOffset = kIndexOffset + protocol::kIndexWidth + 1;
constexpr std::size_t kTextOffset = kRateOffset + 1 + protocol::kCapcodeWidth;
// After the text: EOT, CR, the ID digits and CR.
constexpr std::size_t kIdWidth = protocol::kIdGroupWidth * protocol::kIdGroupCount;
constexpr std::size_t kAfterText = 2 + kIdWidth + 1;
// The last byte of a download record; the device's value is not judged.
constexpr std::uint8_t kTrailer = protocol::kCr;

void appendRange(Bytes& out, const Bytes& from, std::size_t offset, std::size_t length) {
    out.insert(out.end(), from.begin() + static_cast<std::ptrdiff_t>(offset),
               from.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// The download record a device sends back for an upload record it keeps:
// SOH, index, rate digit, capcode, text, CR, ID digits, trailing byte.
void appendDownloadRecord(Bytes& out, const Bytes& upload) {
    const std::size_t textLength = upload.size() - kTextOffset - kAfterText;
    out.push_back(protocol::kSoh);
    appendRange(out, upload, kIndexOffset, protocol::kIndexWidth);
    appendRange(out, upload, kRateOffset, 1 + protocol::kCapcodeWidth + textLength);
    out.push_back(protocol::kCr);
    appendRange(out, upload, kTextOffset + textLength + 2, kIdWidth);
    out.push_back(kTrailer);
}

// The download stream of a device holding what the send writes. The settings
// record has the same layout in both directions.
Bytes downloadAfterSend(const DeviceImage& sent) {
    const GlobalSettings& settings = sent.settings;
    const UploadSettings values =
        readUploadSettings(settings.faultHours, settings.level1, settings.level2);
    Bytes stream;
    for (const PlannedRecord& record : planUpload(sent.table, settings.version24))
        appendDownloadRecord(stream, record.bytes);
    const Bytes settingsRecord = encodeUploadSettings(values);
    stream.insert(stream.end(), settingsRecord.begin(), settingsRecord.end());
    stream.push_back(protocol::kEot);
    return stream;
}

} // namespace

DeviceImage expectedAfterSend(const DeviceImage& sent) {
    MemorySource line(downloadAfterSend(sent));
    DeviceImage loaded;
    ImageDownload store(loaded);
    readDownload(line, store);
    return loaded;
}

} // namespace kestrix
