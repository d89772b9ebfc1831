#pragma once

#include "telnet_codec.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// The telnet side of a port server that speaks RFC 2217: which options the
// two ends agreed on, and which line settings the server acknowledged.
//
// The client asks for binary transmission both ways and offers the
// COM-PORT-OPTION; once the server takes it, the client asks for the line
// settings all at once: DTR and RTS on first, then 9600 baud, 8 data bits, no
// parity, 1 stop bit and no flow control. The server answers each with the
// value it set. A server answers in order, so once the last of them is
// answered every answer that will come has: a modem line left unanswered
// belongs to a port without modem lines (a pseudo-terminal), which the device
// does not need; any other setting unanswered or answered otherwise fails.
class Rfc2217Negotiation {
public:
    // IAC WILL BINARY, IAC DO BINARY, IAC WILL COM-PORT-OPTION.
    std::vector<std::uint8_t> optionRequests() const;
    // The subnegotiations that set the line.
    std::vector<std::uint8_t> settingRequests() const;
    // IAC SB COM-PORT-OPTION PURGE-DATA (the server's receive buffer) IAC SE.
    std::vector<std::uint8_t> purgeRequest() const;

    // Takes one command from the server; returns what to answer it with: a
    // refusal of any option other than ours, else nothing.
    std::vector<std::uint8_t> take(const telnet::Command& command);

    // Both ends agreed on binary transmission and the COM-PORT-OPTION.
    bool optionsAgreed() const;
    // The option the server refused, in words, when it did.
    std::optional<std::string> refusedOption() const;
    // Every setting but the modem lines answered.
    bool settingsAnswered() const;
    // The first setting answered with another value, or (once they all came
    // in) not answered, in words: "the baud rate (asked for 9600, it answered
    // 4800)".
    std::optional<std::string> refusedSetting() const;
    // The modem lines the server did not set, each as a line for the trace.
    std::vector<std::string> unsetModemLines() const;
    // The settings not answered yet, in words, for a time-out's message.
    std::string unansweredSettings() const;

private:
    std::map<std::uint8_t, bool> serverWill_; // by option: WILL (true) or WONT (false)
    std::map<std::uint8_t, bool> serverDo_;   // by option: DO (true) or DONT (false)
    // The server's answers by setting (settingKey in the source): the value it set.
    std::map<int, std::vector<std::uint8_t>> answers_;
};

} // namespace kestrix
