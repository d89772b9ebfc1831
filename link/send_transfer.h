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

// Why the device did not take a record.
enum class RefusalCause {
    Refused,  // it answered with something other than ACK (a NAK)
    Silence,  // it did not answer within the read time-out
    LineLost, // the line went
};

struct RecordRefusal {
    int index = 0;
    RefusalCause cause = RefusalCause::Refused;

    bool operator==(const RecordRefusal&) const = default;
};

struct SendResult {
    ConnectResult connection;
    std::optional<RecordRefusal> refusal; // the record the device did not take, if any
    // False when the settings record went out but did not leave the port:
    // the line went before its last byte.
    bool settingsDelivered = false;

    bool done() const { return connection.connected() && !refusal && settingsDelivered; }
};

// Writes the planned records one by one, each answered by the device with ACK
// (anything else, or silence, stops the upload there with
// kRecordRejectedText and the three-digit index), then the settings record,
// waits until it has left the port, and reports kSendDoneText. After
// connecting, the line is given the read interval to fall quiet and both
// queues are cleared, so that the rest of a longer greeting is never taken
// for the first record's reply. The line is closed on return,
// whatever the outcome.
SendResult sendToDevice(SerialLine& line, const std::filesystem::path& path,
                        const std::vector<PlannedRecord>& records, const UploadSettings& settings,
                        SendEvents& events);

} // namespace kestrix
