/*
 * Uploads planned records one at a time, waiting for the device's reply to each before sending the
 * next, and finishes with the settings record. Progress goes out through the events object, while
 * the result carries the connection outcome and the index of a record that was not accepted.
 */
#include "send_transfer.h"

#include "protocol_bytes.h"

#include <array>
#include <cstdio>
#include <string>

namespace kestrix {
namespace {

// A read that returns no byte counts as a refusal, just like a byte other than ACK.
bool deviceAccepts(SerialPort& port) {
    std::array<std::uint8_t, 1> reply{};
    return port.read(reply) == reply.size() && reply[0] == protocol::kAck;
}

std::string acceptedText(int index) {
    return std::string(kRecordAcceptedText) + std::to_string(index);
}

std::string rejectedText(int index) {
    // Room for three digits and the terminator: index 7 becomes "007".
    std::array<char, 4> digits{};
    std::snprintf(digits.data(), digits.size(), "%03u", static_cast<unsigned>(index));
    return std::string(kRecordRejectedText) + digits.data();
}

} // namespace

SendResult sendToDevice(SerialPort& port, const std::filesystem::path& path,
                        const std::vector<PlannedRecord>& records, const UploadSettings& settings,
                        SendEvents& events) {
    SendResult result;
    result.connection = connectDevice(port, path, kSendConnectedText, events);
    if (!result.connection.connected())
        return result;
    const PortCloser closeOnReturn(port);
    for (const PlannedRecord& record : records) {
        // Announced before the write, so the listener also hears of a record that the device then
        // refuses.
        events.sending(record);
        port.write(record.bytes);
        if (!deviceAccepts(port)) {
            events.status(rejectedText(record.index));
            result.rejectedIndex = record.index;
            // Leaving here skips the remaining records and the settings record; records accepted
            // earlier are not taken back.
            return result;
        }
        events.status(acceptedText(record.index));
    }
    port.write(encodeUploadSettings(settings));
    events.status(kSendDoneText);
    return result;
}

} // namespace kestrix
