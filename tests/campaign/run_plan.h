#pragma once

#include "cli_exit_statuses.h"
#include "device_memory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kestrix::campaign {

// The memories and random choices of a run come from the tests' shared support.
using testing::DeviceMemory;
using testing::Draw;
using testing::kHighestFaultHours;
using testing::kIndexCount;
using testing::MemoryEntry;
using testing::memoryFileOf;
using testing::tableFileOf;
using testing::withoutComments;

enum class Command { Load, Send, Verify };

// How the simulated device misbehaves for a whole run (kestrix-sim --help).
enum class DeviceFault {
    None,
    NoAnswer,
    AnswerSecondWakeUp,
    ShortGreeting,
    WrongGreeting,
    LongGreeting,
    SilentAfterDownload,
    AbortAfter, // faultValue: the records sent before the abort byte
    CutRecord,  // cutField: the field the first record stops before
    Garbage,
    NakIndex,  // faultValue: the index the device refuses
    MuteIndex, // faultValue: the index the device never answers
};

// What happens to the line once the tool has connected, eventDelayMs later.
enum class LineEvent {
    None,
    HangUp,      // the device is killed: its end of the line closes
    DevicePause, // the device is stopped (SIGSTOP) for pauseMs, then continued
    ToolPause,   // kestrix-cli is stopped for pauseMs, as on a busy machine
};

// Everything one run of the campaign does, drawn from the seed and its number.
struct RunPlan {
    int number = 0;
    Command command = Command::Load;
    // What the simulator holds at the start.
    DeviceMemory device;
    // Load: the good table file already at the output path. Send and verify:
    // the input table file.
    DeviceMemory file;
    // Verify: what the report of differences must name, when the device holds
    // something other than the file.
    QByteArray difference;
    DeviceFault fault = DeviceFault::None;
    int faultValue = 0;
    QString cutField;
    LineEvent event = LineEvent::None;
    int eventDelayMs = 0;
    int pauseMs = 0;
    // Load: the largest file kestrix-cli may write, as on a nearly full disk.
    std::optional<qint64> fileSizeLimit;
    // The simulator takes a byte's time at 9600 baud, so that an event lands
    // inside the transfer.
    bool pace = false;

    QStringList simulatorOptions() const;
    QString description() const;
};

RunPlan drawRunPlan(std::uint64_t seed, int number);

// The exit status the run must end with when no line event interrupts it.
int expectedExit(const RunPlan& plan);
// True when the line event may cut the transfer short: a hang-up, or a device
// silent for longer than a read waits.
bool eventMayInterrupt(const RunPlan& plan);
// The longest the run may take from the start of kestrix-cli to its end, as
// its read time-outs, the bytes on the line and its pauses add up.
qint64 timeBoundMs(const RunPlan& plan);
// After a hang-up, the transfer must end within this time.
constexpr qint64 kEndAfterHangUpMs = 1500;
// A device silent for this long must be reported: a read waits 4 s at most.
constexpr int kLongestSilenceMs = 4000;

} // namespace kestrix::campaign
