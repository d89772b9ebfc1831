#include "wire_time.h"

#include "device_connection.h"
#include "transmitter_table.h"

#include <chrono>

namespace kestrix::bench {
namespace {

constexpr int kEntries = TransmitterTable::kEntryCount;
constexpr double kMillisecondsPerByte = 10.0 * 1000.0 / 9600.0; // start, 8 data and stop bit
// Bytes of one download record with a 25-character text: kind, index, rate,
// capcode, text, CR, ID groups, trailing byte.
constexpr int kDownloadRecordBytes = 1 + 3 + 1 + 7 + 25 + 1 + 9 + 1;
// One upload record with a 25-character text and the device's ACK.
constexpr int kUploadRecordBytes = 25 + 25 + 1;
constexpr int kSettingsRecordBytes = 17;
constexpr int kGreetingBytes = 6;
constexpr int kWakeUpBytes = 1;
constexpr int kDownloadCommandBytes = 1;
constexpr int kEndByteBytes = 1;

double wakeUpPauseMs() {
    return std::chrono::duration<double, std::milli>(kWakeUpPause).count();
}

} // namespace

double loadWireMs() {
    const int bytes = kWakeUpBytes + kGreetingBytes + kDownloadCommandBytes +
                      kEntries * kDownloadRecordBytes + kSettingsRecordBytes + kEndByteBytes;
    return bytes * kMillisecondsPerByte + wakeUpPauseMs();
}

double sendWireMs() {
    const int bytes =
        kWakeUpBytes + kGreetingBytes + kEntries * kUploadRecordBytes + kSettingsRecordBytes;
    return bytes * kMillisecondsPerByte + wakeUpPauseMs();
}

} // namespace kestrix::bench
