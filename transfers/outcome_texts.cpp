#include "outcome_texts.h"

#include "counted_noun.h"
#include "device_connection.h"
#include "translatable.h"

#include <array>
#include <cstdio>

namespace kestrix {

namespace {

template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
// Clang 14 deduces no template arguments for an aggregate without this guide.
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

constexpr char kTryingToConnectText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Trying to connect to device ");
constexpr char kLoadConnectedText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Connected to Device ");
constexpr char kSendConnectedText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Connected to device");
constexpr char kNoAnswerText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Error communicating with device");
constexpr char kRecordAcceptedText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Processed ID ");
constexpr char kRecordRejectedText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Error processing id ");
constexpr char kLoadCompleteText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Data received from Device ");
constexpr char kLoadFailedText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Error receiving data ");
constexpr char kSendDoneText[] =
    KESTRIX_TRANSLATABLE("kestrix::TransferStatus", "Done Sending to Device ");

// The index as the rejection text shows it: three digits.
std::string threeDigits(int index) {
    std::array<char, 4> digits{};
    std::snprintf(digits.data(), digits.size(), "%03u", static_cast<unsigned>(index));
    return digits.data();
}

std::string ofRecord(int index) {
    return "the record of index " + std::to_string(index);
}

std::string refusalDetail(const RecordRefusal& refusal) {
    switch (refusal.cause) {
    case RefusalCause::Refused:
        return "the device rejected " + ofRecord(refusal.index);
    case RefusalCause::Silence:
        return "the device did not answer " + ofRecord(refusal.index);
    case RefusalCause::LineLost:
        return "line lost at " + ofRecord(refusal.index);
    }
    return {};
}

std::string downloadDetail(DownloadEnd end) {
    switch (end) {
    case DownloadEnd::Complete:
        return "the device's data arrived whole";
    case DownloadEnd::LineLost:
        return "line lost during the download";
    case DownloadEnd::Silent:
        return "the device fell silent during the download";
    case DownloadEnd::Aborted:
        return "the device aborted the download";
    case DownloadEnd::RecordCut:
    case DownloadEnd::SettingsCut:
        break;
    }
    return "the device's data did not arrive whole";
}

std::string drainDetail(const event::LineDrained& drained) {
    const std::string dropped =
        "dropped " + countedNoun(static_cast<long long>(drained.bytes), "byte", "bytes") +
        " still arriving from an earlier transfer";
    if (!drained.fellQuiet)
        return dropped + ", and the line did not fall quiet within " +
               std::to_string(kLongestDrain.count()) + " s";
    return dropped + ", until the line had been quiet for " +
           std::to_string(kQuietBeforeWakeUp.count()) + " ms";
}

std::string notConnectedDetail(ConnectOutcome outcome) {
    switch (outcome) {
    case ConnectOutcome::LineLost:
        return "line lost";
    case ConnectOutcome::LineBusy:
        return "the line never fell quiet: something keeps sending on it";
    case ConnectOutcome::Connected:
    case ConnectOutcome::OpenFailed:
    case ConnectOutcome::NoGreeting:
        break;
    }
    return "no answer from a device";
}

} // namespace

StatusWords statusWords(const TransferEvent& event) {
    return std::visit(
        Overloaded{
            [](const event::Connecting&) {
                return StatusWords{kTryingToConnectText, {}};
            },
            [](const event::LineDrained&) {
                return StatusWords{kTryingToConnectText, {}};
            },
            [](const event::Connected& connected) {
                return StatusWords{connected.kind == TransferKind::Load ? kLoadConnectedText
                                                                        : kSendConnectedText,
                                   {}};
            },
            [](const event::NotConnected&) {
                return StatusWords{kNoAnswerText, {}};
            },
            [](const event::RecordAccepted& accepted) {
                return StatusWords{kRecordAcceptedText, std::to_string(accepted.index)};
            },
            [](const event::RecordRefused& refused) {
                return StatusWords{kRecordRejectedText, threeDigits(refused.refusal.index)};
            },
            [](const event::DownloadEnded& ended) {
                return StatusWords{
                    ended.end == DownloadEnd::Complete ? kLoadCompleteText : kLoadFailedText, {}};
            },
            [](const event::SettingsSent& sent) {
                return StatusWords{sent.delivered ? kSendDoneText : kNoAnswerText, {}};
            },
        },
        event);
}

std::string statusText(const TransferEvent& event) {
    const StatusWords words = statusWords(event);
    return std::string(words.words) + words.index;
}

std::string detailText(const TransferEvent& event) {
    return std::visit(
        Overloaded{
            [](const event::Connecting&) -> std::string {
                return "trying to connect to the device";
            },
            [](const event::Connected&) -> std::string { return "connected to the device"; },
            [](const event::LineDrained& drained) { return drainDetail(drained); },
            [](const event::NotConnected& failed) { return notConnectedDetail(failed.outcome); },
            [](const event::RecordAccepted& accepted) {
                return "the device took " + ofRecord(accepted.index);
            },
            [](const event::RecordRefused& refused) { return refusalDetail(refused.refusal); },
            [](const event::DownloadEnded& ended) { return downloadDetail(ended.end); },
            [](const event::SettingsSent& sent) -> std::string {
                return sent.delivered ? "the settings record left the port"
                                      : "line lost while the settings were sent";
            },
        },
        event);
}

} // namespace kestrix
