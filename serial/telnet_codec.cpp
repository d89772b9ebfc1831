#include "telnet_codec.h"

namespace kestrix::telnet {

void Decoder::feed(std::span<const std::uint8_t> bytes, Output& output) {
    for (const std::uint8_t byte : bytes)
        feedByte(byte, output);
}

void Decoder::feedByte(std::uint8_t byte, Output& output) {
    switch (state_) {
    case State::Data:
        if (byte == kIac)
            state_ = State::Command;
        else
            output.data.push_back(byte);
        return;
    case State::Command:
        state_ = State::Data;
        if (byte == kIac) {
            output.data.push_back(kIac);
        } else if (byte == kSubBegin) {
            state_ = State::SubOption;
        } else if (byte >= kWill && byte <= kDont) {
            pending_ = Command{byte, 0, {}};
            state_ = State::Option;
        }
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
        if (byte == kIac)
            state_ = State::SubCommand;
        else
            pending_.payload.push_back(byte);
        return;
    case State::SubCommand:
        if (byte == kIac) {
            pending_.payload.push_back(kIac);
            state_ = State::Sub;
            return;
        }
        // IAC SE ends it; any other command inside a subnegotiation ends it too.
        output.commands.push_back(std::move(pending_));
        pending_ = {};
        state_ = State::Data;
        return;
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
