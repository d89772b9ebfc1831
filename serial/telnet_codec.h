#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrix::telnet {

// The telnet bytes a port server speaks, and the COM-PORT-OPTION commands
// that set its serial line.
inline constexpr std::uint8_t kIac = 0xFF; // every command starts with it; doubled in data
inline constexpr std::uint8_t kDont = 0xFE;
inline constexpr std::uint8_t kDo = 0xFD;
inline constexpr std::uint8_t kWont = 0xFC;
inline constexpr std::uint8_t kWill = 0xFB;
inline constexpr std::uint8_t kSubBegin = 0xFA;
inline constexpr std::uint8_t kSubEnd = 0xF0;
// The lowest command byte: an IAC followed by a byte below it is no command
// of the telnet protocol. The few commands of options further down (EOR,
// the line mode's) come only with options this client refuses.
inline constexpr std::uint8_t kLowestCommand = kSubEnd;
// The longest subnegotiation taken: far beyond any COM-PORT-OPTION answer
// (a baud rate's is five bytes); a longer one is a stream gone wrong.
inline constexpr std::size_t kLongestSubnegotiation = 256;

inline constexpr std::uint8_t kBinaryOption = 0;
inline constexpr std::uint8_t kComPortOption = 44;

// COM-PORT-OPTION commands as the client sends them; the server's answer to
// each carries the command plus kServerReply.
namespace comport {
inline constexpr std::uint8_t kSetBaudRate = 1;
inline constexpr std::uint8_t kSetDataSize = 2;
inline constexpr std::uint8_t kSetParity = 3;
inline constexpr std::uint8_t kSetStopSize = 4;
inline constexpr std::uint8_t kSetControl = 5;
inline constexpr std::uint8_t kPurgeData = 12;
inline constexpr std::uint8_t kServerReply = 100;

inline constexpr std::uint8_t kParityNone = 1;
inline constexpr std::uint8_t kOneStopBit = 1;
inline constexpr std::uint8_t kNoFlowControl = 1;
inline constexpr std::uint8_t kDtrOn = 8;
inline constexpr std::uint8_t kRtsOn = 11;
inline constexpr std::uint8_t kPurgeReceiveBuffer = 1; // what the server holds from the device
} // namespace comport

// A command of the telnet stream: an option verb (kDo, kDont, kWill, kWont)
// with its option, or a subnegotiation (kSubBegin) with its option and its
// bytes, 0xFF undoubled.
struct Command {
    std::uint8_t verb = 0;
    std::uint8_t option = 0;
    std::vector<std::uint8_t> payload;

    bool operator==(const Command&) const = default;
};

// Where a stream broke the telnet rules. A server that sends 0xFF in the
// data without doubling it breaks them this way as soon as the byte after it
// is no command; every byte from there on may be data or telnet alike.
struct Violation {
    enum class Kind {
        NoCommand,          // IAC followed by a byte that is no telnet command
        StraySubEnd,        // IAC SE with no subnegotiation to end
        CommandInSub,       // IAC followed by neither IAC nor SE inside a subnegotiation
        LongSubnegotiation, // a subnegotiation longer than kLongestSubnegotiation
    };

    Kind kind = Kind::NoCommand;
    std::uint8_t byte = 0; // the byte after IAC; 0 for a long subnegotiation

    bool operator==(const Violation&) const = default;
};

// The violation in words: "IAC followed by 0x42, which is no telnet command".
std::string violationText(const Violation& violation);

// Splits a telnet stream into the data it carries and its commands. Bytes may
// come in chunks of any size: a command cut between two chunks is finished by
// the next. A doubled 0xFF is one data byte; the two-byte commands (NOP, GA,
// BREAK and the like) carry nothing for a serial line and are dropped. A
// stream that breaks the rules is decoded up to the IAC that broke them and
// no further: what follows cannot be told apart from data.
class Decoder {
public:
    struct Output {
        std::vector<std::uint8_t> data;
        std::vector<Command> commands;
        // Set once the stream has broken the rules, by this feed or an
        // earlier one.
        std::optional<Violation> violation;
    };

    // Decodes bytes, appending to output.
    void feed(std::span<const std::uint8_t> bytes, Output& output);

private:
    enum class State { Data, Command, Option, SubOption, Sub, SubCommand, Broken };

    void feedByte(std::uint8_t byte, Output& output);
    void command(std::uint8_t byte, Output& output);
    void subnegotiationCommand(std::uint8_t byte, Output& output);
    void breakOff(Violation::Kind kind, std::uint8_t byte);

    State state_ = State::Data;
    Command pending_;
    std::optional<Violation> violation_;
};

// Data with each 0xFF doubled, as it goes out on a telnet stream.
std::vector<std::uint8_t> escaped(std::span<const std::uint8_t> data);
// IAC verb option.
std::vector<std::uint8_t> optionCommand(std::uint8_t verb, std::uint8_t option);
// IAC SB option payload IAC SE, the payload escaped.
std::vector<std::uint8_t> subnegotiation(std::uint8_t option,
                                         std::span<const std::uint8_t> payload);

} // namespace kestrix::telnet
