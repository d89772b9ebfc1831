#include "send_transfer.h"

#include "protocol_bytes.h"

#include <array>

namespace kestrix {
namespace {

// The device's reply to a record: nothing when it took it, the cause when not.
std::optional<RefusalCause> replyTo(SerialLine& line) {
    std::array<std::uint8_t, 1> reply{};
    const LineRead read = line.read(reply);
    if (read.filled())
        return reply[0] == protocol::kAck ? std::nullopt : std::optional(RefusalCause::Refused);
    return read.end == ReadEnd::LineLost ? RefusalCause::LineLost : RefusalCause::Silence;
}

} // namespace

SendResult sendToDevice(SerialLine& line, const std::filesystem::path& path,
                        const std::vector<PlannedRecord>& records, const UploadSettings& settings,
                        SendEvents& events) {
    SendResult result;
    result.connection = connectDevice(line, path, TransferKind::Send, events);
    if (!result.connection.connected())
        return result;
    const LineCloser closeOnReturn(line);
    // The rest of a greeting longer than six bytes may still be on its way:
    // once the line has been quiet for as long as ends a read, it is all in
    // and is dropped, never taken for the reply to the first record.
    line.pause(SerialLine::kReadIntervalTimeout);
    line.purge();
    for (const PlannedRecord& record : records) {
        events.sending(record);
        line.write(record.bytes);
        if (const std::optional<RefusalCause> cause = replyTo(line)) {
            result.refusal = RecordRefusal{record.index, *cause};
            events.report(event::RecordRefused{*result.refusal});
            return result;
        }
        events.report(event::RecordAccepted{record.index});
    }
    line.write(encodeUploadSettings(settings));
    result.settingsDelivered = line.drain();
    events.report(event::SettingsSent{result.settingsDelivered});
    return result;
}

} // namespace kestrix
