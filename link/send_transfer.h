#pragma once

#include "device_connection.h"
#include "upload_records.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrix {

inline constexpr std::string_view kSendConnectedText = "Connected to device";
inline constexpr std::string_view kRecordAcceptedText = "Processed ID ";
inline constexpr std::string_view kRecordRejectedText = "Error processing id ";
inline constexpr std::string_view kSendDoneText = "Done Sending to Device ";

// Receives the progress texts, and each record just before it goes out, so
// that the table can take the record's normalised rate code.
class SendEvents : public LinkEvents {
public:
    virtual void sending(const PlannedRecord& record) = 0;
};

struct SendResult {
    ConnectResult connection;
    std::optional<int> rejectedIndex; // the record the device refused, if any

    bool done() const { return connection.connected() && !rejectedIndex; }
};

// Writes the planned records one by one, each answered by the device with ACK
// (anything else, or silence, stops the upload there with
// kRecordRejectedText and the three-digit index), then the settings record and
// kSendDoneText. The port is closed on return, whatever the outcome.
SendResult sendToDevice(SerialPort& port, const std::filesystem::path& path,
                        const std::vector<PlannedRecord>& records, const UploadSettings& settings,
                        SendEvents& events);

} // namespace kestrix
