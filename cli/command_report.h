#pragma once

#include "exit_status.h"
#include "stop_signals.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::cli {

// How a command reports besides its result: --quiet leaves standard error to
// the failure alone; --json adds one JSON object on standard output.
struct OutputMode {
    bool quiet = false;
    bool json = false;
    // One of several units programmed at once: the report writes nothing
    // itself while the unit runs; its warnings, result lines and JSON object
    // are told by the run of all units when every unit is over.
    bool held = false;
};

// The names of the members of the JSON object, in one place.
namespace json_member {
inline constexpr std::string_view kCommand = "command";
inline constexpr std::string_view kOutcome = "outcome";
inline constexpr std::string_view kExitStatus = "exit_status";
inline constexpr std::string_view kError = "error";
inline constexpr std::string_view kWarnings = "warnings";
inline constexpr std::string_view kPort = "port";
inline constexpr std::string_view kInput = "input";
inline constexpr std::string_view kOutput = "output";
inline constexpr std::string_view kRecordsReceived = "records_received";
inline constexpr std::string_view kRecordsToSend = "records_to_send";
inline constexpr std::string_view kRecordsAccepted = "records_accepted";
inline constexpr std::string_view kDifferences = "differences";
inline constexpr std::string_view kDifferingItems = "differing_items";
inline constexpr std::string_view kPorts = "ports";
inline constexpr std::string_view kBindings = "bindings";
inline constexpr std::string_view kComNumber = "com";
inline constexpr std::string_view kComNumbers = "com_numbers";
inline constexpr std::string_view kBoundTo = "bound_to";
inline constexpr std::string_view kWasBound = "was_bound";
inline constexpr std::string_view kOpens = "opens";
inline constexpr std::string_view kDevice = "device";
inline constexpr std::string_view kUsbId = "usb_id";
inline constexpr std::string_view kProduct = "product";
inline constexpr std::string_view kPathToUse = "path_to_use";
inline constexpr std::string_view kNow = "now";
inline constexpr std::string_view kIndex = "index";
inline constexpr std::string_view kField = "field";
inline constexpr std::string_view kExpected = "expected";
// report: the programming's hash and the report's page count.
inline constexpr std::string_view kImageSha256 = "image_sha256";
inline constexpr std::string_view kPages = "pages";
// diff: its two sides, and their values in each difference.
inline constexpr std::string_view kA = "a";
inline constexpr std::string_view kB = "b";
} // namespace json_member

// What one run of kestrix-cli has to tell: its warnings, the members of its
// JSON object, and how it ended.
class CommandReport {
public:
    // settle marks the moment after which a stop comes too late to change the
    // run's end (settleUnlessStopped, for the whole program by default).
    explicit CommandReport(OutputMode mode, std::function<bool()> settle = settleUnlessStopped)
        : mode_(mode), settle_(std::move(settle)) {}

    const OutputMode& mode() const { return mode_; }

    // The command run, "load" or "ports bind".
    void setCommand(std::string_view name);
    // Sets a member of the JSON object to the JSON text of a value; a member
    // set again takes the new value.
    void set(std::string_view name, std::string jsonValue);
    // "kestrix-cli: warning: TEXT" on standard error unless quiet.
    void warn(const std::string& text);
    // The run ends with outcome, and with MESSAGE told as its failure.
    void fail(Outcome outcome, const std::string& message);
    // A line of the result on standard output, kept while the report is held.
    void print(const std::string& line);
    // Whether a stop came before this moment (see the constructor).
    bool settle() const { return settle_(); }

    const std::vector<std::string>& warnings() const { return warnings_; }
    const std::vector<std::string>& heldLines() const { return heldLines_; }

    // How the run ends, as finish() tells it: the outcome, its exit status
    // and the failure's one line (empty on success).
    struct Ending {
        int exitStatus = 0;
        Outcome outcome = Outcome::Success;
        std::string error;
    };
    Ending ending() const;

    // Ends the run: a stop signal that came before it (SIGINT, SIGTERM) ends
    // it as stopped, whatever else happened, with the signal's status (130,
    // 143); one that comes later changes nothing (settleUnlessStopped). Tells
    // the failure, or the stop, as "kestrix-cli: MESSAGE" on standard error,
    // writes the JSON object when asked for, and returns the exit status.
    int finish() const;
    // The JSON object of a run that ended so, on one line.
    std::string jsonText(const Ending& ending) const;

private:
    OutputMode mode_;
    std::string command_;
    std::vector<std::pair<std::string, std::string>> members_;
    std::function<bool()> settle_;
    std::vector<std::string> warnings_;
    std::vector<std::string> heldLines_;
    Outcome outcome_ = Outcome::Success;
    std::string error_;
};

} // namespace kestrix::cli
