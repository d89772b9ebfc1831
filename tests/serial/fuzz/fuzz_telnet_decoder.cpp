// libFuzzer target for the telnet decoder of network lines. The input is
// used twice:
// - as data to send: escaped, it must decode to the same bytes and no
//   command, whatever chunks the stream comes in;
// - as a stream from a port server: decoded a byte at a time, it gives data
//   and commands in an order; decoded in chunks of random sizes drawn from
//   the input, it must give the same data and commands. What it gave,
//   written again as a telnet stream (data escaped, each command as the
//   encoder writes it), must decode to the same data and commands in the
//   same order: whatever the decoder lets through is something a well-formed
//   stream says, never bytes it made up. A stream the decoder refuses (a
//   command byte that telnet does not have) is held to the same checks up to
//   where it is refused.
// A check that breaks aborts, which the fuzzer reports with the input.

#include "fuzz_checks.h"
#include "telnet_codec.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <variant>
#include <vector>

namespace {

using namespace kestrix;
using namespace kestrix::telnet;
using fuzz::require;

// What a stream says, in order: data bytes and commands.
using Event = std::variant<std::uint8_t, Command>;

// The longest chunk a read hands over here: longer than a short
// subnegotiation, so that chunks both cut and hold whole commands.
constexpr std::size_t kLongestChunk = 16;

// The stream decoded one byte at a time, as the events it gave in order, and
// where it broke the rules, if it did.
struct Decoded {
    std::vector<Event> events;
    std::optional<Violation> violation;

    bool operator==(const Decoded&) const = default;
};

Decoded decodedByteByByte(std::span<const std::uint8_t> stream) {
    Decoder decoder;
    Decoder::Output output;
    std::vector<Event> events;
    for (std::size_t at = 0; at < stream.size(); ++at) {
        const std::size_t dataBefore = output.data.size();
        const std::size_t commandsBefore = output.commands.size();
        decoder.feed(stream.subspan(at, 1), output);
        for (std::size_t data = dataBefore; data < output.data.size(); ++data)
            events.emplace_back(output.data[data]);
        for (std::size_t command = commandsBefore; command < output.commands.size(); ++command)
            events.emplace_back(output.commands[command]);
    }
    return {events, output.violation};
}

// The stream decoded in chunks of random sizes.
Decoder::Output decodedInChunks(std::span<const std::uint8_t> stream, std::minstd_rand& random) {
    std::uniform_int_distribution<std::size_t> chunkSizes(1, kLongestChunk);
    Decoder decoder;
    Decoder::Output output;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t size = std::min(chunkSizes(random), stream.size() - at);
        decoder.feed(stream.subspan(at, size), output);
        at += size;
    }
    return output;
}

// The output the events make, data and commands each in their order.
Decoder::Output outputOf(const std::vector<Event>& events) {
    Decoder::Output output;
    for (const Event& event : events) {
        if (const auto* byte = std::get_if<std::uint8_t>(&event))
            output.data.push_back(*byte);
        else
            output.commands.push_back(std::get<Command>(event));
    }
    return output;
}

void append(std::vector<std::uint8_t>& stream, const std::vector<std::uint8_t>& bytes) {
    stream.insert(stream.end(), bytes.begin(), bytes.end());
}

// The events as a telnet stream, as this program's encoder writes them.
std::vector<std::uint8_t> streamOf(const std::vector<Event>& events) {
    std::vector<std::uint8_t> stream;
    for (const Event& event : events) {
        if (const auto* byte = std::get_if<std::uint8_t>(&event)) {
            append(stream, escaped(std::span(byte, 1)));
            continue;
        }
        const Command& command = std::get<Command>(event);
        append(stream, command.verb == kSubBegin ? subnegotiation(command.option, command.payload)
                                                 : optionCommand(command.verb, command.option));
    }
    return stream;
}

void checkDataComesBack(std::span<const std::uint8_t> data, std::minstd_rand& random) {
    const std::vector<std::uint8_t> stream = escaped(data);
    const Decoder::Output output = decodedInChunks(stream, random);
    require(std::ranges::equal(output.data, data) && output.commands.empty() && !output.violation);
}

void checkStream(std::span<const std::uint8_t> stream, std::minstd_rand& random) {
    const Decoded decoded = decodedByteByByte(stream);
    const Decoder::Output whole = outputOf(decoded.events);
    const Decoder::Output chunked = decodedInChunks(stream, random);
    require(chunked.data == whole.data && chunked.commands == whole.commands &&
            chunked.violation == decoded.violation);
    require(decodedByteByByte(streamOf(decoded.events)) == Decoded{decoded.events, std::nullopt});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    std::minstd_rand random(fuzz::seedOf(data, size));
    checkDataComesBack(input, random);
    checkStream(input, random);
    return 0;
}
