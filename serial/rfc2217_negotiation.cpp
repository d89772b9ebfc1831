/*
 * Builds the client's telnet requests for a remote serial port and keeps the server's answers,
 * without doing any input or output itself. The caller sends optionRequests(), passes every
 * incoming command to take(), sends back whatever that returns, and goes on to settingRequests()
 * once the options are agreed. Option answers are kept in serverWill_ and serverDo_, setting
 * answers in answers_; the query methods only read these. One table, lineSettings(), drives the
 * requests, the checks and the messages, so a setting added there takes part in all of them.
 */
#include "rfc2217_negotiation.h"

#include <algorithm>
#include <array>
#include <span>

namespace kestrix {
namespace {

namespace cp = telnet::comport;

// The device's line: 9600 baud, as four bytes with the most significant first.
constexpr std::array<std::uint8_t, 4> kBaudRate9600{0, 0, 0x25, 0x80};
constexpr std::uint8_t kEightDataBits = 8;

// The value is both what is sent and what the answer must repeat byte for byte. For a modemLine
// entry, a missing or different answer gives a note and does not fail the open. The value must not
// be empty, since settingKey() reads its first byte.
struct Setting {
    const char* name;
    std::uint8_t command;
    std::vector<std::uint8_t> value;
    bool modemLine;
};

// In the order they go out: the modem lines first, so that the answer to the
// last setting comes after every answer the server gives.
const std::vector<Setting>& lineSettings() {
    static const std::vector<Setting> settings{
        {"DTR", cp::kSetControl, {cp::kDtrOn}, true},
        {"RTS", cp::kSetControl, {cp::kRtsOn}, true},
        {"the baud rate", cp::kSetBaudRate, {kBaudRate9600.begin(), kBaudRate9600.end()}, false},
        {"the data bits", cp::kSetDataSize, {kEightDataBits}, false},
        {"the parity", cp::kSetParity, {cp::kParityNone}, false},
        {"the stop bits", cp::kSetStopSize, {cp::kOneStopBit}, false},
        {"the flow control", cp::kSetControl, {cp::kNoFlowControl}, false},
    };
    return settings;
}

// SET-CONTROL sets several things, each with a range of values: the answer's
// value tells which it belongs to (outbound flow control 0-3, DTR 7-9, RTS
// 10-12). Other commands set one thing each.
int settingKey(std::uint8_t command, std::uint8_t firstValueByte) {
    // The value is left out of the key here, so that an answer of 19200 baud is found under the
    // same key as the request for 9600 and can be compared with it.
    if (command != cp::kSetControl)
        return command * 256;
    // An answer of 9 falls in group 2 like any other DTR value, so it is seen as a different
    // answer to the DTR request and not as one to RTS or flow control. Groups 1 and 4 keep other
    // values apart from the three settings made here.
    const int group = firstValueByte <= 3    ? 0
                      : firstValueByte <= 6  ? 1
                      : firstValueByte <= 9  ? 2
                      : firstValueByte <= 12 ? 3
                                             : 4;
    return command * 256 + group;
}

int settingKey(const Setting& setting) {
    return settingKey(setting.command, setting.value.front());
}

// The value as a number, for messages: 9600, not "0 0 37 128".
std::string valueText(std::span<const std::uint8_t> value) {
    // Most significant byte first: 0, 0, 37, 128 runs through 0, 0, 37 to 37 * 256 + 128 = 9600.
    unsigned long long number = 0;
    for (const std::uint8_t byte : value)
        number = number * 256 + byte;
    return std::to_string(number);
}

// Binary transmission is negotiated in both directions, so every verb about it is ours. The
// COM-PORT-OPTION is only offered by this side, so just the server's DO or DONT answers it; a WILL
// for it is refused like a foreign option.
bool isOurOption(std::uint8_t verb, std::uint8_t option) {
    if (option == telnet::kBinaryOption)
        return true;
    return option == telnet::kComPortOption && (verb == telnet::kDo || verb == telnet::kDont);
}

// Only a request gets an answer. Replying to WONT or DONT, which merely state that an option is
// off, could set both ends answering each other without end.
std::vector<std::uint8_t> refusalOf(const telnet::Command& command) {
    if (command.verb == telnet::kDo)
        return telnet::optionCommand(telnet::kWont, command.option);
    if (command.verb == telnet::kWill)
        return telnet::optionCommand(telnet::kDont, command.option);
    return {};
}

} // namespace

std::vector<std::uint8_t> Rfc2217Negotiation::optionRequests() const {
    std::vector<std::uint8_t> bytes;
    // WILL offers an option for this side and DO asks the server to use it, so binary needs both.
    // The three answers to these are the ones optionsAgreed() looks for.
    for (const auto& [verb, option] : {std::pair{telnet::kWill, telnet::kBinaryOption},
                                       {telnet::kDo, telnet::kBinaryOption},
                                       {telnet::kWill, telnet::kComPortOption}}) {
        const std::vector<std::uint8_t> command = telnet::optionCommand(verb, option);
        bytes.insert(bytes.end(), command.begin(), command.end());
    }
    return bytes;
}

std::vector<std::uint8_t> Rfc2217Negotiation::settingRequests() const {
    std::vector<std::uint8_t> bytes;
    for (const Setting& setting : lineSettings()) {
        // The payload is the command byte followed by the value. All the requests go out as one
        // run of bytes, without waiting for an answer in between.
        std::vector<std::uint8_t> payload{setting.command};
        payload.insert(payload.end(), setting.value.begin(), setting.value.end());
        const std::vector<std::uint8_t> request =
            telnet::subnegotiation(telnet::kComPortOption, payload);
        bytes.insert(bytes.end(), request.begin(), request.end());
    }
    return bytes;
}

std::vector<std::uint8_t> Rfc2217Negotiation::purgeRequest() const {
    const std::array<std::uint8_t, 2> payload{cp::kPurgeData, cp::kPurgeReceiveBuffer};
    return telnet::subnegotiation(telnet::kComPortOption, payload);
}

std::vector<std::uint8_t> Rfc2217Negotiation::take(const telnet::Command& command) {
    const bool yes = command.verb == telnet::kWill || command.verb == telnet::kDo;
    switch (command.verb) {
    case telnet::kSubBegin:
        // Two bytes at least, the reply code and one value byte, because payload[1] is read below.
        // A reply code is the request's command plus kServerReply, so smaller codes are no answers
        // to a request.
        if (command.option == telnet::kComPortOption && command.payload.size() >= 2 &&
            command.payload.front() > cp::kServerReply) {
            const auto setting =
                static_cast<std::uint8_t>(command.payload.front() - cp::kServerReply);
            // Stored without the reply code, to compare directly with Setting::value. A later
            // answer under the same key replaces the earlier one.
            answers_[settingKey(setting, command.payload[1])].assign(command.payload.begin() + 1,
                                                                     command.payload.end());
        }
        return {};
    case telnet::kWill:
    case telnet::kWont:
    case telnet::kDo:
    case telnet::kDont:
        // WILL and WONT speak of the server's side, DO and DONT of this one, hence two maps. The
        // last word counts: a WONT after a WILL turns an agreement into a refusal.
        if (!isOurOption(command.verb, command.option))
            return refusalOf(command);
        (command.verb == telnet::kWill || command.verb == telnet::kWont
             ? serverWill_
             : serverDo_)[command.option] = yes;
        return {};
    default:
        return {};
    }
}

// An option with no entry yet is neither agreed nor refused, so this and refusedOption() can both
// be negative while answers are still due.
bool Rfc2217Negotiation::optionsAgreed() const {
    const auto agreed = [](const std::map<std::uint8_t, bool>& answers, std::uint8_t option) {
        const auto found = answers.find(option);
        return found != answers.end() && found->second;
    };
    return agreed(serverDo_, telnet::kBinaryOption) && agreed(serverWill_, telnet::kBinaryOption) &&
           agreed(serverDo_, telnet::kComPortOption);
}

std::optional<std::string> Rfc2217Negotiation::refusedOption() const {
    const auto refused = [](const std::map<std::uint8_t, bool>& answers, std::uint8_t option) {
        const auto found = answers.find(option);
        return found != answers.end() && !found->second;
    };
    if (refused(serverDo_, telnet::kComPortOption))
        return "the COM-PORT-OPTION";
    if (refused(serverDo_, telnet::kBinaryOption) || refused(serverWill_, telnet::kBinaryOption))
        return "binary transmission";
    return std::nullopt;
}

// Tells only that answers came, not that they match; refusedSetting() compares them. Modem lines
// are not waited for, since a server may leave them unanswered.
bool Rfc2217Negotiation::settingsAnswered() const {
    return std::all_of(lineSettings().begin(), lineSettings().end(), [this](const Setting& s) {
        return s.modemLine || answers_.contains(settingKey(s));
    });
}

// Names the first mismatch in table order, for example "the baud rate (asked for 9600, it answered
// 19200)". Settings still unanswered are passed over.
std::optional<std::string> Rfc2217Negotiation::refusedSetting() const {
    for (const Setting& setting : lineSettings()) {
        const auto answer = answers_.find(settingKey(setting));
        if (setting.modemLine || answer == answers_.end() || answer->second == setting.value)
            continue;
        return std::string(setting.name) + " (asked for " + valueText(setting.value) +
               ", it answered " + valueText(answer->second) + ")";
    }
    return std::nullopt;
}

// A missing answer counts as not set, so this is meaningful only once the wait for the settings is
// over.
std::vector<std::string> Rfc2217Negotiation::unsetModemLines() const {
    std::vector<std::string> notes;
    for (const Setting& setting : lineSettings()) {
        const auto answer = answers_.find(settingKey(setting));
        if (setting.modemLine && (answer == answers_.end() || answer->second != setting.value))
            notes.push_back(std::string(setting.name) +
                            " not set: the port server did not acknowledge it (its port may "
                            "have no modem lines); going on without it");
    }
    return notes;
}

// Joins the names in table order, as in "the baud rate, the parity"; empty when nothing is
// outstanding.
std::string Rfc2217Negotiation::unansweredSettings() const {
    std::string names;
    for (const Setting& setting : lineSettings()) {
        if (setting.modemLine || answers_.contains(settingKey(setting)))
            continue;
        names += (names.empty() ? "" : ", ") + std::string(setting.name);
    }
    return names;
}

} // namespace kestrix
