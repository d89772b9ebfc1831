/*
 * Turns a TransferEvent into words along two separate routes. statusWords picks one of the fixed
 * texts and, for an event about a single record, its index; englishText joins the two, and
 * statusText runs both steps. detailPhrase picks a pattern with its values, going through a helper
 * for most events that can end in several ways, and detailText takes the English of the result.
 * Both routes visit the variant with one handler for each event type, and no state is kept between
 * calls. unwrittenPhrase builds its phrase from a list of indices instead of an event.
 */
#include "outcome_texts.h"

#include "device_connection.h"
#include "translatable.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace kestrix {

namespace {

// Inherits the call operators of all the lambdas given to it, so that std::visit picks one by the
// event's type. Neither visit below has a catch-all handler, so an alternative added to
// TransferEvent does not compile until both handle it.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
// Clang 14 deduces no template arguments for an aggregate without this guide.
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// These arrays live as long as the program, which lets StatusWords hold a view of one instead of a
// copy. Where an index follows, the blank at the end is the only separator: englishText puts
// nothing between the two parts.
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
    // Room for three digits and the terminator: 7 gives "007" and 42 gives "042". snprintf never
    // writes past the size it is given, so a longer number is cut to its first three digits.
    std::array<char, 4> digits{};
    std::snprintf(digits.data(), digits.size(), "%03u", static_cast<unsigned>(index));
    return digits.data();
}

// The fuller words of the events, each a phrase that the window shows in its
// language; kestrix-cli, the trace and the history keep the English.
constexpr char kDetailContext[] = "kestrix::TransferDetail";

// The values go by position, the first for %1 and the second for %2, so their order must follow
// the pattern's numbering. The phrase carries the context set here, which is the same string that
// the patterns' own markings name.
Phrase detail(const char* pattern, std::vector<std::string> values = {}) {
    return {kDetailContext, pattern, std::move(values)};
}

Phrase refusalDetail(const RecordRefusal& refusal) {
    const std::string index = std::to_string(refusal.index);
    // Every cause is named and there is no default, so a compiler can warn when a new one is
    // added. The cause that breaks out gets the text after the switch, which also gives the
    // function a result on every path. The two switches further down are built the same way.
    switch (refusal.cause) {
    case RefusalCause::Refused:
        return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                           "the device rejected the record of index %1"),
                      {index});
    case RefusalCause::Silence:
        return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                           "the device did not answer the record of index %1"),
                      {index});
    case RefusalCause::LineLost:
        break;
    }
    return detail(
        KESTRIX_TRANSLATABLE("kestrix::TransferDetail", "line lost at the record of index %1"),
        {index});
}

Phrase downloadDetail(DownloadEnd end) {
    switch (end) {
    case DownloadEnd::Complete:
        return detail(
            KESTRIX_TRANSLATABLE("kestrix::TransferDetail", "the device's data arrived whole"));
    case DownloadEnd::LineLost:
        return detail(
            KESTRIX_TRANSLATABLE("kestrix::TransferDetail", "line lost during the download"));
    case DownloadEnd::Silent:
        return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                           "the device fell silent during the download"));
    case DownloadEnd::Aborted:
        return detail(
            KESTRIX_TRANSLATABLE("kestrix::TransferDetail", "the device aborted the download"));
    // Both cuts share one text: it tells that the data is incomplete, not which part broke off.
    case DownloadEnd::RecordCut:
    case DownloadEnd::SettingsCut:
        break;
    }
    return detail(
        KESTRIX_TRANSLATABLE("kestrix::TransferDetail", "the device's data did not arrive whole"));
}

// One pattern for each count's form and each way the drain ended, so that
// each language words them whole.
Phrase drainDetail(const event::LineDrained& drained) {
    const std::string bytes = std::to_string(drained.bytes);
    // The way the drain ended picks the limit to quote, and the count picks the noun: only 1 takes
    // "byte", while 0 and 2 both take "bytes".
    if (drained.fellQuiet)
        return detail(drained.bytes == 1
                          ? KESTRIX_TRANSLATABLE(
                                "kestrix::TransferDetail",
                                "dropped %1 byte still arriving from an earlier transfer, until "
                                "the line had been quiet for %2 ms")
                          : KESTRIX_TRANSLATABLE(
                                "kestrix::TransferDetail",
                                "dropped %1 bytes still arriving from an earlier transfer, until "
                                "the line had been quiet for %2 ms"),
                      {bytes, std::to_string(kQuietBeforeWakeUp.count())});
    // count() gives a bare number, so each constant has to be held in the unit that its pattern
    // names: milliseconds for the quiet time above, seconds for the longest drain here.
    return detail(drained.bytes == 1
                      ? KESTRIX_TRANSLATABLE(
                            "kestrix::TransferDetail",
                            "dropped %1 byte still arriving from an earlier transfer, and the "
                            "line did not fall quiet within %2 s")
                      : KESTRIX_TRANSLATABLE(
                            "kestrix::TransferDetail",
                            "dropped %1 bytes still arriving from an earlier transfer, and the "
                            "line did not fall quiet within %2 s"),
                  {bytes, std::to_string(kLongestDrain.count())});
}

Phrase notConnectedDetail(ConnectOutcome outcome) {
    switch (outcome) {
    case ConnectOutcome::LineLost:
        return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail", "line lost"));
    case ConnectOutcome::LineBusy:
        return detail(KESTRIX_TRANSLATABLE(
            "kestrix::TransferDetail", "the line never fell quiet: something keeps sending on it"));
    // Of these three, NotConnected is declared to carry only NoGreeting. The other two are listed
    // to keep the switch complete and would read the same.
    case ConnectOutcome::Connected:
    case ConnectOutcome::OpenFailed:
    case ConnectOutcome::NoGreeting:
        break;
    }
    return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail", "no answer from a device"));
}

} // namespace

StatusWords statusWords(const TransferEvent& event) {
    return std::visit(
        Overloaded{
            [](const event::Connecting&) {
                return StatusWords{kTryingToConnectText, {}};
            },
            [](const event::LineDrained&) {
                // The drain comes before the wake-up, while the connection is still being tried,
                // so it gets the same status text as Connecting. Only drainDetail tells the two
                // apart.
                return StatusWords{kTryingToConnectText, {}};
            },
            [](const event::Connected& connected) {
                // The two texts differ in more than the capital letter: the one for a load ends in
                // a blank, the one for a send does not.
                return StatusWords{connected.kind == TransferKind::Load ? kLoadConnectedText
                                                                        : kSendConnectedText,
                                   {}};
            },
            [](const event::NotConnected&) {
                // The outcome is left out here; notConnectedDetail is where a lost line, a busy
                // line and a missing greeting get different words.
                return StatusWords{kNoAnswerText, {}};
            },
            [](const event::RecordAccepted& accepted) {
                return StatusWords{kRecordAcceptedText, std::to_string(accepted.index)};
            },
            [](const event::RecordRefused& refused) {
                // Only the rejection pads its index: record 7 reads "Error processing id 007" here
                // but "Processed ID 7" when it is accepted.
                return StatusWords{kRecordRejectedText, threeDigits(refused.refusal.index)};
            },
            [](const event::DownloadEnded& ended) {
                // Any end other than Complete counts as a failure here; downloadDetail gives the
                // reason.
                return StatusWords{
                    ended.end == DownloadEnd::Complete ? kLoadCompleteText : kLoadFailedText, {}};
            },
            [](const event::SettingsSent& sent) {
                // Settings that did not get out share their text with a failed connection, so the
                // status text alone cannot tell which of the two happened.
                return StatusWords{sent.delivered ? kSendDoneText : kNoAnswerText, {}};
            },
        },
        event);
}

std::string englishText(const StatusWords& words) {
    // The view is made into a string first so that + can join it to the index. An empty index adds
    // nothing and the words stand alone.
    return std::string(words.words) + words.index;
}

std::string statusText(const TransferEvent& event) {
    return englishText(statusWords(event));
}

Phrase detailPhrase(const TransferEvent& event) {
    // std::visit needs the same return type from every handler, so each one returns a Phrase,
    // directly or through its helper.
    return std::visit(
        Overloaded{
            [](const event::Connecting&) {
                return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                                   "trying to connect to the device"));
            },
            [](const event::Connected&) {
                return detail(
                    KESTRIX_TRANSLATABLE("kestrix::TransferDetail", "connected to the device"));
            },
            [](const event::LineDrained& drained) { return drainDetail(drained); },
            [](const event::NotConnected& failed) { return notConnectedDetail(failed.outcome); },
            [](const event::RecordAccepted& accepted) {
                return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                                   "the device took the record of index %1"),
                              {std::to_string(accepted.index)});
            },
            [](const event::RecordRefused& refused) { return refusalDetail(refused.refusal); },
            [](const event::DownloadEnded& ended) { return downloadDetail(ended.end); },
            [](const event::SettingsSent& sent) {
                // The wording stops at the port because sendToDevice reads no reply to the
                // settings record: delivered comes from draining the line, not from an answer by
                // the device.
                return sent.delivered
                           ? detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                                         "the settings record left the port"))
                           : detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                                         "line lost while the settings were sent"));
            },
        },
        event);
}

std::string detailText(const TransferEvent& event) {
    return detailPhrase(event).text();
}

Phrase unwrittenPhrase(const std::vector<int>& indices) {
    std::string listed;
    // For 11 and 12, the first pass adds "11" without a separator because the list is still empty,
    // and the second adds ", 12", which gives "11, 12".
    for (const int index : indices)
        listed += (listed.empty() ? "" : ", ") + std::to_string(index);
    // The number of indices picks the whole sentence, since "index" and "it" change along with the
    // list. Everything but exactly one takes the plural form, so the call makes sense only with at
    // least one index.
    if (indices.size() == 1)
        return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                           "the send did not write index %1, which the unit's "
                                           "last image held; the unit may still hold it"),
                      {listed});
    return detail(KESTRIX_TRANSLATABLE("kestrix::TransferDetail",
                                       "the send did not write indices %1, which the unit's last "
                                       "image held; the unit may still hold them"),
                  {listed});
}

} // namespace kestrix
