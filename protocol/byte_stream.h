#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrix {

// How a read ended.
enum class ReadEnd {
    Filled,   // every byte asked for arrived
    Silence,  // the line fell silent first: the read's time-outs ran out
    LineLost, // the line is gone (hang-up, adapter pulled out, port closed)
};

// What a read brought: count bytes at the front of the buffer, and why it
// stopped there.
struct LineRead {
    std::size_t count = 0;
    ReadEnd end = ReadEnd::Silence;

    bool filled() const { return end == ReadEnd::Filled; }
    bool operator==(const LineRead&) const = default;
};

// Where the record parser reads from: the serial line, a byte array in a test,
// or a fuzzer's input. A read fills as much of the buffer as arrives: all of
// it as soon as it is there, fewer (maybe none) when the line falls silent or
// is lost.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual LineRead read(std::span<std::uint8_t> buffer) = 0;
};

// Where encoded records go: the serial line, or a byte array in a test.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace kestrix
