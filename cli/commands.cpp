#include "commands.h"

#include "counted_noun.h"
#include "difference_json.h"
#include "difference_lines.h"
#include "exit_status.h"
#include "expected_after_send.h"
#include "json_text.h"
#include "open_failure_findings.h"
#include "outcome_texts.h"
#include "output_check.h"
#include "path_text.h"
#include "port_bindings.h"
#include "port_resolution.h"
#include "send_plan.h"
#include "sha256.h"
#include "table_file_io.h"
#include "trace_output.h"
#include "transfer_events.h"
#include "upload_records.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kestrix::cli {

namespace {

namespace m = json_member;

// The device that --port names: a path as it is; a Com number through the
// ports folder as in the window, with a bound adapter looked up now.
std::filesystem::path devicePath(const Request& request) {
    if (!request.portNumber)
        return request.port;
    const PortResolution resolution = resolvePort(*request.portNumber);
    if (resolution.failure)
        throw CliFailure(Outcome::Port, explainOpenFailure(*resolution.failure));
    return resolution.path;
}

void refuseUnwritable(const std::filesystem::path& file) {
    if (const auto problem = outputProblem(file))
        throw CliFailure(Outcome::File, "cannot write " + problem->text());
}

// The port to use, once every file the command will write is known to be
// writable: a transfer is never run for an output that cannot take it.
std::filesystem::path preparePort(const Request& request, CommandReport& report,
                                  ActionNotes& notes) {
    notes.comNumber = request.portNumber;
    const std::filesystem::path device = devicePath(request);
    notes.device = device;
    report.set(m::kPort, jsonString(pathText(device)));
    if (!request.output.empty() && request.output != kStandardStream)
        refuseUnwritable(request.output);
    if (!request.trace.empty())
        refuseUnwritable(request.trace);
    return device;
}

// A transfer's failure in words, with the reason the line was given up
// when it did not go itself (a port server that broke the telnet rules).
std::string lineFailure(std::string text, const SerialLine& port) {
    if (const std::optional<std::string> cause = port.lossCause())
        text += ": " + *cause;
    return text;
}

void checkConnection(const ConnectResult& connection, const std::filesystem::path& device,
                     const SerialLine& port) {
    if (connection.outcome == ConnectOutcome::Connected)
        return;
    if (connection.outcome == ConnectOutcome::OpenFailed)
        throw CliFailure(Outcome::Port, explainOpenFailure(connection.openError));
    throw CliFailure(
        Outcome::Port,
        lineFailure(detailText(event::NotConnected{connection.outcome}) + " on " + pathText(device),
                    port));
}

std::string traceHeading(const char* command, const std::filesystem::path& device) {
    return std::string("kestrix-cli ") + command + " on " + pathText(device);
}

// The device's programming, loaded into an empty image.
DeviceImage loadImage(const Request& request, const std::filesystem::path& device,
                      const char* command, SerialLine& port, CommandReport& report,
                      ActionNotes& notes, const ProgressMaker& makeProgress) {
    DeviceImage image;
    LoadResult result;
    {
        TraceOutput trace(port, request.trace, traceHeading(command, device), report);
        const std::unique_ptr<ProgressSink> progress = makeProgress();
        EventOutput output(*progress, trace);
        LoadIntoImage events(image, output);
        result = loadFromDevice(trace.line(), device, events);
        report.set(m::kRecordsReceived, jsonNumber(events.records()));
        notes.recordsReceived = events.records();
    }
    checkConnection(result.connection, device, port);
    if (!result.complete())
        throw CliFailure(Outcome::Device,
                         lineFailure(detailText(event::DownloadEnded{*result.end}), port));
    return image;
}

// A table file as the history records it: its absolute path, or the stream.
std::string recordedFileName(const std::filesystem::path& file, bool isOutput) {
    if (file == kStandardStream)
        return tableFileName(file, isOutput);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return pathText(error ? file : absolute);
}

// The differences verify and diff found: how many items differ and each
// field in the JSON object, under the members that name the two sides, or
// one line each on standard output.
void reportDifferences(const std::vector<FieldDifference>& differences, const SideNames& sides,
                       std::string_view firstMember, std::string_view secondMember,
                       CommandReport& report) {
    report.set(m::kDifferingItems, jsonNumber(differingItemCount(differences)));
    report.set(m::kDifferences, differencesJson(differences, firstMember, secondMember));
    if (report.mode().json)
        return;
    for (const std::string& line : differenceLines(differences, sides))
        report.print(line);
}

std::string fieldCount(std::size_t count) {
    return countedNoun(static_cast<long long>(count), "field", "fields");
}

// A setting that is no integer makes the table file invalid; a control byte
// is data that must not go out.
Outcome refusalOutcome(SendRefusal::Cause cause) {
    return cause == SendRefusal::Cause::InvalidSetting ? Outcome::File : Outcome::Data;
}

} // namespace

void runLoad(const Request& request, SerialLine& port, CommandReport& report, ActionNotes& notes,
             const ProgressMaker& makeProgress) {
    notes.action = "load";
    notes.labels = request.labels;
    report.set(m::kOutput, jsonString(tableFileName(request.output, true)));
    const std::filesystem::path device = preparePort(request, report, notes);
    notes.image = loadImage(request, device, "load", port, report, notes, makeProgress);
    notes.complete = true;
    notes.filePath = recordedFileName(request.output, true);
    notes.fileSha256 = sha256Hex(writeImageFile(*notes.image, request.output, request.labels,
                                                [&report] { return report.settle(); }));
}

void runSend(const Request& request, SerialLine& port, CommandReport& report, ActionNotes& notes,
             const ProgressMaker& makeProgress) {
    notes.action = "send";
    report.set(m::kInput, jsonString(tableFileName(request.input, false)));
    const std::filesystem::path device = preparePort(request, report, notes);
    std::string bytes;
    const DeviceImage image = readImageFile(request.input, &bytes, &notes.labels);
    notes.filePath = recordedFileName(request.input, false);
    notes.fileSha256 = sha256Hex(bytes);
    const auto planned = planSend(image);
    if (const auto* refusal = std::get_if<SendRefusal>(&planned))
        throw CliFailure(refusalOutcome(refusal->cause), refusal->text);
    const SendPlan& plan = std::get<SendPlan>(planned);
    notes.image = expectedAfterSend(image);
    for (const WireChange& change : plan.wireChanges)
        report.warn(wireChangeText(change));
    report.set(m::kRecordsToSend, jsonNumber(static_cast<std::int64_t>(plan.records.size())));
    SendResult result;
    {
        TraceOutput trace(port, request.trace, traceHeading("send", device), report);
        const std::unique_ptr<ProgressSink> progress = makeProgress();
        EventOutput output(*progress, trace);
        SendProgress events(output);
        result = sendToDevice(trace.line(), device, plan.records, plan.settings, events);
        report.set(m::kRecordsAccepted, jsonNumber(events.recordsAccepted()));
        notes.recordsSent = events.recordsSent();
        notes.recordsAccepted = events.recordsAccepted();
    }
    checkConnection(result.connection, device, port);
    if (result.refusal)
        throw CliFailure(Outcome::Device,
                         lineFailure(detailText(event::RecordRefused{*result.refusal}), port));
    if (!result.settingsDelivered)
        throw CliFailure(Outcome::Device,
                         lineFailure(detailText(event::SettingsSent{false}), port));
    notes.complete = true;
}

void runVerify(const Request& request, SerialLine& port, CommandReport& report, ActionNotes& notes,
               const ProgressMaker& makeProgress) {
    notes.action = "verify";
    report.set(m::kInput, jsonString(tableFileName(request.input, false)));
    const std::filesystem::path device = preparePort(request, report, notes);
    std::string bytes;
    const DeviceImage expected =
        expectedAfterSend(readImageFile(request.input, &bytes, &notes.labels));
    notes.filePath = recordedFileName(request.input, false);
    notes.fileSha256 = sha256Hex(bytes);
    notes.image = loadImage(request, device, "verify", port, report, notes, makeProgress);
    notes.complete = true;
    const std::vector<FieldDifference> differences = imageDifferences(expected, *notes.image);
    reportDifferences(differences, SideNames{}, m::kExpected, m::kDevice, report);
    if (!differences.empty())
        throw CliFailure(Outcome::Data, "the device differs from " +
                                            tableFileName(request.input, false) + " in " +
                                            fieldCount(differences.size()));
}

// A is the device when --port names one, loaded as load loads it (its file
// read first, so that a file that cannot be read never opens the port), or
// else the first file; B is the last file. Each side is named by its file as
// messages name it, or as "device".
void runTransfer(const Request& request, SerialLine& port, CommandReport& report,
                 ActionNotes& notes, const ProgressMaker& makeProgress) {
    if (request.command == Command::Load)
        runLoad(request, port, report, notes, makeProgress);
    else if (request.command == Command::Send)
        runSend(request, port, report, notes, makeProgress);
    else
        runVerify(request, port, report, notes, makeProgress);
}

void runDiff(const Request& request, SerialLine& port, CommandReport& report,
             const ProgressMaker& makeProgress) {
    const bool onPort = !request.port.empty();
    const SideNames sides{onPort ? std::string("device")
                                 : tableFileName(request.files.front(), false),
                          tableFileName(request.files.back(), false)};
    report.set(m::kA, jsonString(sides.first));
    report.set(m::kB, jsonString(sides.second));
    DeviceImage a;
    DeviceImage b;
    if (onPort) {
        ActionNotes unrecorded; // a diff adds no record to the history
        const std::filesystem::path device = preparePort(request, report, unrecorded);
        b = readImageFile(request.files.back());
        a = loadImage(request, device, "diff", port, report, unrecorded, makeProgress);
    } else {
        a = readImageFile(request.files.front());
        b = readImageFile(request.files.back());
    }
    const std::vector<FieldDifference> differences = imageDifferences(a, b);
    reportDifferences(differences, sides, m::kA, m::kB, report);
    if (!differences.empty())
        throw CliFailure(Outcome::Data, (onPort ? "the device" : sides.first) + " differs from " +
                                            sides.second + " in " + fieldCount(differences.size()));
}

void runReporting(CommandReport& report, const std::function<void()>& body) {
    try {
        body();
    } catch (const CliFailure& failure) {
        report.fail(failure.outcome(), failure.what());
    } catch (const BindingError& failure) { // a settings file that cannot be read or written
        report.fail(Outcome::File, failure.what());
    } catch (const std::exception& failure) {
        report.fail(Outcome::Unexpected, failure.what());
    }
}

} // namespace kestrix::cli
