/*
 * Notes the time when a read returns a lone ACK, and the next write turns it into a delay.
 */
#include "reply_timing_line.h"

#include "protocol_bytes.h"

namespace kestrix::bench {

LineRead ReplyTimingLine::read(std::span<std::uint8_t> buffer) {
    const LineRead result = line_->read(buffer);
    if (result.count == 1 && buffer.front() == protocol::kAck)
        ackAt_ = Clock::now();
    return result;
}

void ReplyTimingLine::write(std::span<const std::uint8_t> bytes) {
    if (ackAt_) {
        const std::chrono::duration<double, std::milli> delay = Clock::now() - *ackAt_;
        delaysMs_.push_back(delay.count());
        // Cleared so that further writes before another ACK add no delay.
        ackAt_.reset();
    }
    line_->write(bytes);
}

} // namespace kestrix::bench
