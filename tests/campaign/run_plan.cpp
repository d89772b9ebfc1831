#include "run_plan.h"

#include <algorithm>
#include <tuple>

namespace kestrix::campaign {

namespace {

// Starting kestrix-cli under the sanitizers on a busy machine, reading and
// writing its files, and the scheduling of both processes.
constexpr qint64 kStartAllowanceMs = 2500;
// Each record is a round trip between two processes under the sanitizers,
// which a loaded machine schedules late.
constexpr qint64 kRecordAllowanceMs = 15;
// The pause before each wake-up CR, and the longest gap between the bytes of
// one read.
constexpr qint64 kWakeUpPauseMs = 110;
constexpr qint64 kByteGapMs = 100;
// A paced byte takes 1.04 ms at 9600 baud; this leaves room for the pacing.
constexpr double kPacedByteMs = 1.25;
constexpr int kGreetingBytes = 8; // the longest greeting
// Bytes of a download record besides its text: SOH, index, rate, capcode, CR,
// ID groups, trailer; of an upload record: SOH, index, STX, rate, capcode,
// EOT, CR, ID groups, CR, and the reply.
constexpr int kDownloadRecordBytes = 23;
constexpr int kUploadRecordBytes = 26;
constexpr int kGarbageBytes = 4;
constexpr int kSettingsBytes = 18; // the settings record and the end byte

const std::vector<QString> kRecordFields = {"index", "rate", "capcode", "text", "id", "trailer"};

// Each fault with its kestrix-sim option and its description; %1 stands for
// its value.
struct FaultKind {
    DeviceFault fault;
    const char* option;
    const char* description;
};
const std::vector<FaultKind> kFaultKinds = {
    {DeviceFault::None, nullptr, "a sound device"},
    {DeviceFault::NoAnswer, "--no-answer", "no answer"},
    {DeviceFault::AnswerSecondWakeUp, "--answer-second-wakeup", "answers the second wake-up"},
    {DeviceFault::ShortGreeting, "--short-greeting", "short greeting"},
    {DeviceFault::WrongGreeting, "--wrong-greeting", "wrong greeting"},
    {DeviceFault::LongGreeting, "--long-greeting", "long greeting"},
    {DeviceFault::SilentAfterDownload, "--silent-after-download",
     "silent after the download command"},
    {DeviceFault::AbortAfter, "--abort-after", "abort after %1 records"},
    {DeviceFault::CutRecord, "--cut-record", "first record cut before its %1"},
    {DeviceFault::Garbage, "--garbage", "garbage between records"},
    {DeviceFault::NakIndex, "--nak-index", "NAK at index %1"},
    {DeviceFault::MuteIndex, "--mute-index", "no reply at index %1"},
};

// The command and device fault of each run, dealt from this deck in a
// shuffled order, so that every campaign of a deck's length meets each
// pairing: the faults of the wake-up with every command, those of the
// download with load and verify, those of the records with send.
using Deal = std::pair<Command, DeviceFault>;
const std::vector<Deal> kDeck = {
    {Command::Load, DeviceFault::None},
    {Command::Load, DeviceFault::None},
    {Command::Load, DeviceFault::None},
    {Command::Load, DeviceFault::LongGreeting},
    {Command::Load, DeviceFault::ShortGreeting},
    {Command::Load, DeviceFault::WrongGreeting},
    {Command::Load, DeviceFault::SilentAfterDownload},
    {Command::Load, DeviceFault::AbortAfter},
    {Command::Load, DeviceFault::CutRecord},
    {Command::Load, DeviceFault::CutRecord},
    {Command::Load, DeviceFault::Garbage},
    {Command::Verify, DeviceFault::None},
    {Command::Verify, DeviceFault::None},
    {Command::Verify, DeviceFault::LongGreeting},
    {Command::Verify, DeviceFault::AbortAfter},
    {Command::Verify, DeviceFault::CutRecord},
    {Command::Verify, DeviceFault::Garbage},
    {Command::Verify, DeviceFault::AnswerSecondWakeUp},
    {Command::Send, DeviceFault::None},
    {Command::Send, DeviceFault::None},
    {Command::Send, DeviceFault::None},
    {Command::Send, DeviceFault::LongGreeting},
    {Command::Send, DeviceFault::LongGreeting},
    {Command::Send, DeviceFault::ShortGreeting},
    {Command::Send, DeviceFault::NakIndex},
    {Command::Send, DeviceFault::NakIndex},
    {Command::Send, DeviceFault::MuteIndex},
    {Command::Send, DeviceFault::NoAnswer},
};

// The deal of run number (from 1): each pass through the deck in its own
// shuffled order.
Deal dealt(std::uint64_t seed, int number) {
    const int size = static_cast<int>(kDeck.size());
    const int pass = (number - 1) / size;
    Draw shuffle(seed, -1 - pass); // run numbers are positive: no run draws the same
    std::vector<Deal> deck = kDeck;
    for (int at = size - 1; at > 0; --at)
        std::swap(deck[static_cast<std::size_t>(at)],
                  deck[static_cast<std::size_t>(shuffle.number(0, at))]);
    return deck[static_cast<std::size_t>((number - 1) % size)];
}

const FaultKind& kindOf(DeviceFault fault) {
    return *std::find_if(kFaultKinds.begin(), kFaultKinds.end(),
                         [fault](const FaultKind& kind) { return kind.fault == fault; });
}

// The value that goes with the fault's option; empty for a plain switch.
QString faultValueText(const RunPlan& plan) {
    switch (plan.fault) {
    case DeviceFault::AbortAfter:
    case DeviceFault::NakIndex:
    case DeviceFault::MuteIndex:
        return QString::number(plan.faultValue);
    case DeviceFault::CutRecord:
        return plan.cutField;
    default:
        return {};
    }
}

bool holdsIndex(const DeviceMemory& memory, int index) {
    return std::any_of(memory.entries.begin(), memory.entries.end(),
                       [index](const MemoryEntry& entry) { return entry.index == index; });
}

int freeIndex(Draw& draw, const DeviceMemory& memory) {
    int index = draw.number(0, kIndexCount - 1);
    while (holdsIndex(memory, index))
        index = (index + 1) % kIndexCount;
    return index;
}

QByteArray indexDifference(int index) {
    return "index " + QByteArray::number(index) + ' ';
}

// Makes the device hold something other than the file in one place.
void drawDifference(Draw& draw, RunPlan& plan) {
    std::vector<MemoryEntry>& entries = plan.device.entries;
    MemoryEntry& changed =
        entries[static_cast<std::size_t>(draw.number(0, static_cast<int>(entries.size()) - 1))];
    int kind = draw.number(0, 5);
    // A device that holds every index has none free to add an entry at
    // (freeIndex would look for ever): it gets another rate instead.
    if (kind == 3 && static_cast<int>(entries.size()) == kIndexCount)
        kind = 1;
    switch (kind) {
    case 0:
        drawText(draw, changed, changed.text);
        plan.difference = indexDifference(changed.index);
        break;
    case 1:
        changed.rateDigit = changed.rateDigit % 9 + 1;
        plan.difference = indexDifference(changed.index);
        break;
    case 2:
        plan.difference = indexDifference(changed.index);
        entries.erase(entries.begin() + (&changed - entries.data()));
        break;
    case 3: {
        const MemoryEntry added = randomEntry(draw, freeIndex(draw, plan.device), true);
        plan.difference = indexDifference(added.index);
        entries.insert(std::upper_bound(entries.begin(), entries.end(), added,
                                        [](const MemoryEntry& a, const MemoryEntry& b) {
                                            return a.index < b.index;
                                        }),
                       added);
        break;
    }
    case 4:
        plan.device.faultHours = (plan.device.faultHours + 1) % (kHighestFaultHours + 1);
        plan.difference = "fault hours: ";
        break;
    default:
        plan.device.level1 = plan.device.level1 == "0000001" ? "0000002" : "0000001";
        plan.difference = "level 1: ";
        break;
    }
}

// The value that goes with the plan's fault.
void drawFaultValue(Draw& draw, RunPlan& plan) {
    switch (plan.fault) {
    case DeviceFault::AbortAfter:
        plan.faultValue = draw.number(0, static_cast<int>(plan.device.entries.size()) + 1);
        break;
    case DeviceFault::CutRecord:
        plan.cutField = draw.pick(kRecordFields);
        break;
    case DeviceFault::NakIndex:
    case DeviceFault::MuteIndex:
        plan.faultValue =
            draw.chance(0.8) ? draw.pick(plan.file.entries).index : draw.number(0, kIndexCount - 1);
        break;
    default:
        break;
    }
}

// What goes over the line: the file a send writes, the memory a load or a
// verify reads.
const DeviceMemory& movedMemory(const RunPlan& plan) {
    return plan.command == Command::Send ? plan.file : plan.device;
}

bool greetingFails(DeviceFault fault) {
    return fault == DeviceFault::NoAnswer || fault == DeviceFault::ShortGreeting ||
           fault == DeviceFault::WrongGreeting;
}

bool downloadFails(DeviceFault fault) {
    return fault == DeviceFault::SilentAfterDownload || fault == DeviceFault::AbortAfter ||
           fault == DeviceFault::CutRecord;
}

bool recordRefused(const RunPlan& plan) {
    return (plan.fault == DeviceFault::NakIndex || plan.fault == DeviceFault::MuteIndex) &&
           holdsIndex(plan.file, plan.faultValue);
}

int textBytes(const DeviceMemory& memory) {
    int bytes = 0;
    for (const MemoryEntry& entry : memory.entries)
        bytes += static_cast<int>(entry.text.size());
    return bytes;
}

// The bytes of the transfer after the connection, both ways.
int transferBytes(const RunPlan& plan) {
    const DeviceMemory& moved = movedMemory(plan);
    const int records = static_cast<int>(moved.entries.size());
    const int perRecord = plan.command == Command::Send ? kUploadRecordBytes
                          : plan.fault == DeviceFault::Garbage
                              ? kDownloadRecordBytes + kGarbageBytes
                              : kDownloadRecordBytes;
    return records * perRecord + textBytes(moved) + kSettingsBytes;
}

qint64 lineTimeMs(const RunPlan& plan, int bytes) {
    return plan.pace ? static_cast<qint64>(bytes * kPacedByteMs) + 1 : 0;
}

qint64 connectMs(const RunPlan& plan) {
    const qint64 wakeUp = kWakeUpPauseMs + lineTimeMs(plan, kGreetingBytes);
    switch (plan.fault) {
    case DeviceFault::NoAnswer:
        return 2 * (kWakeUpPauseMs + kLongestSilenceMs);
    case DeviceFault::AnswerSecondWakeUp:
        return kWakeUpPauseMs + kLongestSilenceMs + wakeUp;
    case DeviceFault::ShortGreeting:
        return 2 * (wakeUp + kByteGapMs);
    case DeviceFault::WrongGreeting:
        return 2 * wakeUp;
    default:
        return wakeUp;
    }
}

// After the connection: the bytes on the line, and one full read time-out
// where the device falls silent.
qint64 transferMs(const RunPlan& plan) {
    if (greetingFails(plan.fault))
        return 0;
    const bool silence = plan.command == Command::Send
                             ? plan.fault == DeviceFault::MuteIndex && recordRefused(plan)
                             : plan.fault == DeviceFault::SilentAfterDownload ||
                                   plan.fault == DeviceFault::CutRecord;
    return lineTimeMs(plan, transferBytes(plan)) + (silence ? kLongestSilenceMs : 0);
}

QString commandName(Command command) {
    switch (command) {
    case Command::Load:
        return "load";
    case Command::Send:
        return "send";
    case Command::Verify:
        return "verify";
    }
    return {};
}

QString faultDescription(const RunPlan& plan) {
    const QString description = kindOf(plan.fault).description;
    const QString value = faultValueText(plan);
    return value.isEmpty() ? description : description.arg(value);
}

QString eventDescription(const RunPlan& plan) {
    const QString at = QString(" %1 ms after connecting").arg(plan.eventDelayMs);
    const QString pause = QString(" for %1 ms").arg(plan.pauseMs);
    switch (plan.event) {
    case LineEvent::None:
        return {};
    case LineEvent::HangUp:
        return ", device killed" + at;
    case LineEvent::DevicePause:
        return ", device stopped" + pause + at;
    case LineEvent::ToolPause:
        return ", kestrix-cli stopped" + pause + at;
    }
    return {};
}

} // namespace

RunPlan drawRunPlan(std::uint64_t seed, int number) {
    Draw draw(seed, number);
    RunPlan plan;
    plan.number = number;
    std::tie(plan.command, plan.fault) = dealt(seed, number);
    plan.event = draw.weighted<LineEvent>({{LineEvent::None, 11},
                                           {LineEvent::HangUp, 3},
                                           {LineEvent::DevicePause, 4},
                                           {LineEvent::ToolPause, 3}});
    // Paced transfers are kept short; unpaced ones are sometimes a full table.
    plan.pace = plan.event != LineEvent::None;
    const int mostEntries = plan.pace ? 12 : draw.chance(0.15) ? kIndexCount : 30;
    plan.file = randomMemory(draw, mostEntries, true);
    if (plan.command == Command::Verify) {
        plan.device = plan.file;
        if (draw.chance(0.5))
            drawDifference(draw, plan);
    } else {
        plan.device = randomMemory(draw, mostEntries, false);
    }
    if (plan.command == Command::Load && draw.chance(0.5))
        plan.fileSizeLimit =
            draw.number(0, static_cast<int>(tableFileOf(plan.device).size()) + 200);
    drawFaultValue(draw, plan);
    plan.eventDelayMs = draw.number(0, static_cast<int>(lineTimeMs(plan, transferBytes(plan))));
    if (plan.event == LineEvent::DevicePause)
        plan.pauseMs = draw.chance(0.6) ? draw.number(10, 30) : draw.number(4600, 5400);
    else if (plan.event == LineEvent::ToolPause)
        plan.pauseMs = draw.number(150, 1500);
    return plan;
}

QStringList RunPlan::simulatorOptions() const {
    QStringList options;
    if (pace)
        options << "--pace";
    if (const char* option = kindOf(fault).option)
        options << option;
    if (const QString value = faultValueText(*this); !value.isEmpty())
        options << value;
    return options;
}

QString RunPlan::description() const {
    const qsizetype entries = movedMemory(*this).entries.size();
    QString text = QString("%1 of %2 %3, %4%5")
                       .arg(commandName(command))
                       .arg(entries)
                       .arg(entries == 1 ? "entry" : "entries", faultDescription(*this),
                            eventDescription(*this));
    if (!difference.isEmpty())
        text += ", device differs at \"" + QString::fromLatin1(difference.trimmed()) + '"';
    if (fileSizeLimit)
        text += QString(", files limited to %1 bytes").arg(*fileSizeLimit);
    return text + (pace ? ", paced" : "");
}

int expectedExit(const RunPlan& plan) {
    if (greetingFails(plan.fault))
        return kPortFailure;
    if (plan.command == Command::Send)
        return recordRefused(plan) ? kDeviceFailure : kSuccess;
    if (downloadFails(plan.fault))
        return kDeviceFailure;
    if (plan.command == Command::Verify)
        return plan.difference.isEmpty() ? kSuccess : kDataFailure;
    const bool fileTooLarge =
        plan.fileSizeLimit && *plan.fileSizeLimit < tableFileOf(plan.device).size();
    return fileTooLarge ? kFileFailure : kSuccess;
}

bool eventMayInterrupt(const RunPlan& plan) {
    return plan.event == LineEvent::HangUp ||
           (plan.event == LineEvent::DevicePause && plan.pauseMs > kLongestSilenceMs);
}

qint64 timeBoundMs(const RunPlan& plan) {
    const bool paused = plan.event == LineEvent::DevicePause || plan.event == LineEvent::ToolPause;
    const auto records = static_cast<qint64>(movedMemory(plan).entries.size());
    return kStartAllowanceMs + records * kRecordAllowanceMs + connectMs(plan) + transferMs(plan) +
           plan.eventDelayMs + (paused ? plan.pauseMs : 0);
}

} // namespace kestrix::campaign
