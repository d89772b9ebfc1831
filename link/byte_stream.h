#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrix {

// Where the record parser reads from: the serial port, a byte array in a test,
// or a fuzzer's input. A read fills as much of the buffer as arrives and
// returns the count: all of it as soon as it is there, fewer (maybe none) when
// the line falls silent.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(std::span<std::uint8_t> buffer) = 0;
};

// Where encoded records go: the serial port, or a byte array in a test.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace kestrix
