/*
 * Decodes a telnet stream byte by byte and builds the escaped bytes that go the other way. feed()
 * drives a state machine whose state_ and pending_ outlive the call, so a command may be split
 * between chunks. Plain bytes go to the output's data and finished commands to its commands. A
 * broken rule ends in breakOff, and the decoder then takes nothing more.
 */
#include "telnet_codec.h"

#include <cstdio>
#include <utility>

namespace kestrix::telnet {

namespace {

std::string hexByte(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte));
    return text;
}

} // namespace

std::string violationText(const Violation& violation) {
    switch (violation.kind) {
    case Violation::Kind::NoCommand:
        return "IAC followed by " + hexByte(violation.byte) + ", which is no telnet command";
    case Violation::Kind::StraySubEnd:
        return "IAC SE with no subnegotiation to end";
    case Violation::Kind::CommandInSub:
        return "IAC followed by " + hexByte(violation.byte) +
               " inside a subnegotiation, where only IAC IAC and IAC SE may stand";
    case Violation::Kind::LongSubnegotiation:
        break;
    }
    return "a subnegotiation longer than " + std::to_string(kLongestSubnegotiation) + " bytes";
}

void Decoder::feed(std::span<const std::uint8_t> bytes, Output& output) {
    for (const std::uint8_t byte : bytes) {
        if (state_ == State::Broken)
            break;
        feedByte(byte, output);
    }
    // Copied on each later feed too, so a caller with a fresh Output still learns that the stream
    // is broken.
    if (violation_)
        output.violation = violation_;
}

// Discards the half-built command. No state leads out of Broken, so a new stream needs a new
// Decoder.
void Decoder::breakOff(Violation::Kind kind, std::uint8_t byte) {
    violation_ = Violation{kind, byte};
    pending_ = {};
    state_ = State::Broken;
}

// For example FF FD 2C goes from Data through Command and Option back to Data, and yields the
// command kDo with option 44.
void Decoder::feedByte(std::uint8_t byte, Output& output) {
    switch (state_) {
    case State::Data:
        if (byte == kIac)
            state_ = State::Command;
        else
            output.data.push_back(byte);
        return;
    case State::Command:
        command(byte, output);
        return;
    case State::Option:
        pending_.option = byte;
        output.commands.push_back(std::move(pending_));
        pending_ = {};
        state_ = State::Data;
        return;
    case State::SubOption:
        pending_ = Command{kSubBegin, byte, {}};
        state_ = State::Sub;
        return;
    case State::Sub:
        // IAC is tested first, so a full payload of 256 bytes can still be ended; only a 257th
        // byte breaks the limit.
        if (byte == kIac)
            state_ = State::SubCommand;
        else if (pending_.payload.size() == kLongestSubnegotiation)
            breakOff(Violation::Kind::LongSubnegotiation, 0);
        else
            pending_.payload.push_back(byte);
        return;
    case State::SubCommand:
        subnegotiationCommand(byte, output);
        return;
    case State::Broken:
        return;
    }
}

// The byte after an IAC among the data.
void Decoder::command(std::uint8_t byte, Output& output) {
    // Set first as the outcome for a doubled IAC and for dropped commands; the branches that need
    // another state overwrite it.
    state_ = State::Data;
    if (byte == kIac) {
        output.data.push_back(kIac);
    } else if (byte == kSubBegin) {
        state_ = State::SubOption;
    } else if (byte >= kWill && byte <= kDont) {
        pending_ = Command{byte, 0, {}};
        state_ = State::Option;
    } else if (byte == kSubEnd) {
        breakOff(Violation::Kind::StraySubEnd, byte);
    } else if (byte < kLowestCommand) {
        // Comes after the test for kSubEnd, which equals kLowestCommand. 0x42, for instance, is
        // below 0xF0 and ends the decoding.
        breakOff(Violation::Kind::NoCommand, byte);
    }
    // Any other is a two-byte command, dropped.
}

// The byte after an IAC inside a subnegotiation: a doubled 0xFF, or its end.
void Decoder::subnegotiationCommand(std::uint8_t byte, Output& output) {
    if (byte == kSubEnd) {
        output.commands.push_back(std::move(pending_));
        pending_ = {};
        state_ = State::Data;
    } else if (byte != kIac) {
        breakOff(Violation::Kind::CommandInSub, byte);
    } else if (pending_.payload.size() == kLongestSubnegotiation) {
        // A doubled 0xFF counts as one payload byte, and the same limit holds for it.
        breakOff(Violation::Kind::LongSubnegotiation, 0);
    } else {
        pending_.payload.push_back(kIac);
        state_ = State::Sub;
    }
}

std::vector<std::uint8_t> escaped(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(data.size());
    for (const std::uint8_t byte : data) {
        bytes.push_back(byte);
        if (byte == kIac)
            bytes.push_back(kIac);
    }
    return bytes;
}

std::vector<std::uint8_t> optionCommand(std::uint8_t verb, std::uint8_t option) {
    return {kIac, verb, option};
}

// Only the payload is escaped: option 44 with payload 05 FF gives FF FA 2C 05 FF FF FF F0.
std::vector<std::uint8_t> subnegotiation(std::uint8_t option,
                                         std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> bytes{kIac, kSubBegin, option};
    const std::vector<std::uint8_t> body = escaped(payload);
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.push_back(kIac);
    bytes.push_back(kSubEnd);
    return bytes;
}

} // namespace kestrix::telnet
