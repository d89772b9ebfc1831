#pragma once

#include "device_connection.h"
#include "upload_records.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kestrix {

// Receives the events of the transfer, and each record just before it goes out, so
// that the table can take the record's normalised rate code.
class SendEvents : public LinkEvents {
public:
    virtual void sending(const PlannedRecord& record) = 0;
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
// and reported as accepted (anything else, or silence, stops the upload there
// and reports the refusal with its cause), then the settings record, waits
// until it has left the port, and reports whether it did. After
// connecting, the line is given the read interval to fall quiet and both
// queues are cleared, so that the rest of a longer greeting is never taken
// for the first record's reply. The line is closed on return,
// whatever the outcome.
SendResult sendToDevice(SerialLine& line, const std::filesystem::path& path,
                        const std::vector<PlannedRecord>& records, const UploadSettings& settings,
                        SendEvents& events);

} // namespace kestrix
