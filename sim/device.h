#pragma once

#include "memory.h"
#include "options.h"

#include <cstdint>
#include <vector>

namespace kestrix::sim {

// The base unit's side of the protocol, byte by byte, with no I/O: each
// received byte goes in, the reply comes out.
//   CR between records: the greeting (unless a fault says otherwise).
//   0x03: the whole download stream of the memory.
//   SOH ... CR: an upload record; ACK and stored, NAK when malformed.
//   ENQ and 16 bytes: the upload settings; stored, no reply; the upload is
//   complete.
// The first upload record or settings record after a wake-up starts a new
// programming: the entries held before are dropped, so that the memory is
// exactly what the tool last sent.
class Device {
public:
    Device(Memory memory, Faults faults);

    std::vector<std::uint8_t> receive(std::uint8_t byte);

    // The tool closed the port: drop a half-received record and count wake-ups
    // afresh.
    void hangUp();

    // True once after each upload settings record that was stored.
    bool takeCompletedUpload();

    const Memory& memory() const { return memory_; }

private:
    enum class State { BetweenRecords, InUploadRecord, InUploadSettings };

    std::vector<std::uint8_t> receiveBetweenRecords(std::uint8_t byte);
    std::vector<std::uint8_t> receiveInRecord();
    std::vector<std::uint8_t> receiveInSettings();
    std::vector<std::uint8_t> wakeUp();
    std::vector<std::uint8_t> replyToRecord(int index, Entry entry);
    void startRecord(State state, std::uint8_t byte);
    void beginProgrammingOnce();

    Memory memory_;
    Faults faults_;
    State state_ = State::BetweenRecords;
    std::vector<std::uint8_t> pending_;
    int wakeUpsThisConnection_ = 0;
    bool programmingBegun_ = false;
    bool uploadCompleted_ = false;
};

} // namespace kestrix::sim
