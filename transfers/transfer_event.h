#pragma once

#include "download_parser.h"

#include <cstddef>
#include <variant>

namespace kestrix {

// How a connection attempt ended.
enum class ConnectOutcome {
    Connected,  // the port is open and the device has greeted
    OpenFailed, // the port could not be opened: see ConnectResult::openError
    NoGreeting, // neither wake-up was answered; the port has been closed
    LineLost,   // the line went during the wake-up; the port has been closed
    LineBusy,   // the line never fell quiet for a wake-up; the port has been closed
};

// Why the device did not take a record.
enum class RefusalCause {
    Refused,  // it answered with something other than ACK (a NAK)
    Silence,  // it did not answer within the read time-out
    LineLost, // the line went
};

struct RecordRefusal {
    int index = 0;
    RefusalCause cause = RefusalCause::Refused;

    bool operator==(const RecordRefusal&) const = default;
};

// Which transfer a connection serves: the two greet the user differently.
enum class TransferKind { Load, Send };

// What a transfer has to tell, as it happens. Each is a value; the words for
// it are in outcome_texts.h, shared by the window, the command line and the
// trace.
namespace event {
struct Connecting {};
struct Connected {
    TransferKind kind = TransferKind::Load;
};
// Bytes still arriving from an earlier transfer were dropped before the
// wake-up, until the line fell quiet or was given up as busy.
struct LineDrained {
    std::size_t bytes = 0;
    bool fellQuiet = true;
};
struct NotConnected {
    ConnectOutcome outcome = ConnectOutcome::NoGreeting; // NoGreeting, LineLost or LineBusy
};
struct RecordAccepted {
    int index = 0;
};
struct RecordRefused {
    RecordRefusal refusal;
};
struct DownloadEnded {
    DownloadEnd end = DownloadEnd::Complete;
};
struct SettingsSent {
    bool delivered = false; // false: the line went before the record's last byte left
};
} // namespace event

using TransferEvent = std::variant<event::Connecting, event::LineDrained, event::Connected,
                                   event::NotConnected, event::RecordAccepted, event::RecordRefused,
                                   event::DownloadEnded, event::SettingsSent>;

// Where the link reports what happens. The window shows each event's status
// text; the command line prints it; a test records the values. Called on the
// thread that runs the link.
class LinkEvents {
public:
    virtual ~LinkEvents() = default;
    virtual void report(const TransferEvent& event) = 0;
};

} // namespace kestrix
