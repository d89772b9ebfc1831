/*
 * Plays the base unit as a state machine fed one byte at a time. Between records a byte is a
 * command or noise; SOH or ENQ opens a record, whose bytes gather in pending_ and are scanned
 * again from the start after each new one until the scan needs no more. A complete record that no
 * fault refuses then changes memory_, the first one after a wake-up emptying the old entries
 * beforehand.
 */
#include "device.h"

#include "download_stream.h"
#include "upload_records.h"
#include "wire.h"

#include <string_view>
#include <utility>

namespace kestrix::sim {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kGreeting = "READY\r";
constexpr std::string_view kShortGreeting = "READY";
constexpr std::string_view kWrongGreeting = "ready\r";
// Starts with the six bytes of the normal greeting, so a reader that takes just those leaves two
// behind.
constexpr std::string_view kLongGreeting = "READY\r\n>";

std::string_view greetingText(GreetingKind kind) {
    switch (kind) {
    case GreetingKind::Short:
        return kShortGreeting;
    case GreetingKind::Wrong:
        return kWrongGreeting;
    case GreetingKind::Long:
        return kLongGreeting;
    case GreetingKind::Normal:
        break;
    }
    return kGreeting;
}

} // namespace

Device::Device(Memory memory, Faults faults) : memory_(std::move(memory)), faults_(faults) {}

std::vector<std::uint8_t> Device::receive(std::uint8_t byte) {
    Bytes reply;
    switch (state_) {
    case State::BetweenRecords:
        reply = receiveBetweenRecords(byte);
        break;
    case State::InUploadRecord:
        pending_.push_back(byte);
        reply = receiveInRecord();
        break;
    case State::InUploadSettings:
        pending_.push_back(byte);
        reply = receiveInSettings();
        break;
    }
    // Only the reply is lost: the byte has already taken effect on the state and the memory.
    if (faults_.noAnswer)
        reply.clear();
    return reply;
}

// uploadCompleted_ stays set, so an upload finished just before the port closed can still be
// taken.
void Device::hangUp() {
    state_ = State::BetweenRecords;
    pending_.clear();
    wakeUpsThisConnection_ = 0;
}

bool Device::takeCompletedUpload() {
    return std::exchange(uploadCompleted_, false);
}

std::vector<std::uint8_t> Device::receiveBetweenRecords(std::uint8_t byte) {
    switch (byte) {
    case kCr:
        return wakeUp();
    case kDownloadCommand:
        return faults_.silentAfterDownload ? Bytes{} : downloadStream(memory_, faults_);
    case kSoh:
        startRecord(State::InUploadRecord, byte);
        return {};
    case kEnq:
        startRecord(State::InUploadSettings, byte);
        return {};
    default:
        return {}; // line noise between records
    }
}

void Device::startRecord(State state, std::uint8_t byte) {
    state_ = state;
    pending_.assign(1, byte);
}

std::vector<std::uint8_t> Device::wakeUp() {
    // Nothing is erased yet, so a wake-up followed by a download still finds the old entries.
    programmingBegun_ = false;
    ++wakeUpsThisConnection_;
    if (faults_.answerSecondWakeUp && wakeUpsThisConnection_ == 1)
        return {};
    const std::string_view greeting = greetingText(faults_.greeting);
    return {greeting.begin(), greeting.end()};
}

std::vector<std::uint8_t> Device::receiveInRecord() {
    UploadRecordScan scan = scanUploadRecord(pending_);
    if (scan.state == ScanState::NeedMore)
        return {};
    // Reset before the result is judged, so that a malformed record also leaves the device ready
    // for the next.
    state_ = State::BetweenRecords;
    pending_.clear();
    if (scan.state == ScanState::Malformed)
        return {kNak};
    return replyToRecord(scan.index, std::move(scan.entry));
}

std::vector<std::uint8_t> Device::replyToRecord(int index, Entry entry) {
    // Both faults return before the programming begins, so a refused record neither erases nor
    // stores anything.
    if (faults_.muteIndex == index)
        return {};
    if (faults_.nakIndex == index)
        return {kNak};
    beginProgrammingOnce();
    memory_.entries[static_cast<std::size_t>(index)] = std::move(entry);
    return {kAck};
}

std::vector<std::uint8_t> Device::receiveInSettings() {
    UploadSettingsScan scan = scanUploadSettings(pending_);
    if (scan.state == ScanState::NeedMore)
        return {};
    state_ = State::BetweenRecords;
    pending_.clear();
    if (scan.state == ScanState::Complete) {
        beginProgrammingOnce();
        memory_.settings = std::move(scan.settings);
        uploadCompleted_ = true;
    }
    return {}; // the tool reads no reply to the settings
}

// With entries 5 and 7 held, an upload of 7 alone leaves only 7; settings without records leave
// none.
void Device::beginProgrammingOnce() {
    if (programmingBegun_)
        return;
    programmingBegun_ = true;
    memory_.entries.fill(std::nullopt);
}

} // namespace kestrix::sim
