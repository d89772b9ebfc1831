#pragma once

#include "byte_stream.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrix {

// A ByteSource over bytes held in memory, with the serial port's read
// contract. The bytes come in bursts separated by silences: a read takes from
// the current burst only, and when that burst runs out before the read is
// satisfied the read returns short, as a port read does when the line falls
// silent; the next read starts on the next burst. Once every burst is spent,
// each read returns nothing, as silence or, when made so, as a lost line.
class MemorySource : public ByteSource {
public:
    // One burst followed by silence.
    explicit MemorySource(std::vector<std::uint8_t> bytes);
    explicit MemorySource(std::vector<std::vector<std::uint8_t>> bursts);

    LineRead read(std::span<std::uint8_t> buffer) override;

    // From now on, the end of the last burst is a lost line, not silence.
    void loseLineAtEnd() { lostAtEnd_ = true; }

    // The bytes no read has taken yet, over all bursts.
    std::size_t unread() const;

private:
    std::vector<std::vector<std::uint8_t>> bursts_;
    std::size_t burst_ = 0;
    std::size_t offset_ = 0;
    bool lostAtEnd_ = false;
};

// A ByteSink that keeps everything written to it, in order.
class MemorySink : public ByteSink {
public:
    void write(std::span<const std::uint8_t> bytes) override;

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace kestrix
