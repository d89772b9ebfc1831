/*
 * Plays prepared bursts back through a cursor, burst_ and offset_, that read moves forward and
 * unread measures from; the sink just appends what it is given.
 */
#include "memory_stream.h"

#include <algorithm>
#include <utility>

namespace kestrix {

MemorySource::MemorySource(std::vector<std::uint8_t> bytes) {
    bursts_.push_back(std::move(bytes));
}

MemorySource::MemorySource(std::vector<std::vector<std::uint8_t>> bursts)
    : bursts_(std::move(bursts)) {}

LineRead MemorySource::read(std::span<std::uint8_t> buffer) {
    const ReadEnd afterLastBurst = lostAtEnd_ ? ReadEnd::LineLost : ReadEnd::Silence;
    if (burst_ >= bursts_.size())
        return {0, afterLastBurst};
    const std::vector<std::uint8_t>& current = bursts_[burst_];
    const std::size_t count = std::min(buffer.size(), current.size() - offset_);
    std::copy_n(current.begin() + static_cast<std::ptrdiff_t>(offset_), count, buffer.begin());
    offset_ += count;
    // A full buffer leaves the cursor on this burst even when its last byte was taken: three bytes
    // read into a three-byte buffer return Filled, and the next read returns 0 bytes with the
    // silence.
    if (count == buffer.size())
        return {count, ReadEnd::Filled};
    // The silence after this burst cut the read short; it is spent.
    ++burst_;
    offset_ = 0;
    return {count, burst_ < bursts_.size() ? ReadEnd::Silence : afterLastBurst};
}

std::size_t MemorySource::unread() const {
    std::size_t total = 0;
    for (std::size_t index = burst_; index < bursts_.size(); ++index)
        total += bursts_[index].size();
    // Bytes taken from the current burst come off: bursts of 4 and 3 with offset_ 1 leave 6.
    return total - (burst_ < bursts_.size() ? offset_ : 0);
}

void MemorySink::write(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

} // namespace kestrix
