#include "commands.h"

#include "counted_noun.h"
#include "difference_lines.h"
#include "exit_status.h"
#include "expected_after_send.h"
#include "number_text.h"
#include "open_failure_findings.h"
#include "outcome_texts.h"
#include "progress_report.h"
#include "table_file_io.h"
#include "trace_output.h"
#include "transfer_events.h"
#include "upload_records.h"
#include "wire_change_warnings.h"

#include <cstdio>
#include <string>

namespace kestrix::cli {

namespace {

void checkConnection(const ConnectResult& connection, const Request& request) {
    if (connection.outcome == ConnectOutcome::Connected)
        return;
    if (connection.outcome == ConnectOutcome::OpenFailed)
        throw CliFailure(ExitStatus::Port, explainOpenFailure(connection.openError));
    throw CliFailure(ExitStatus::Port, detailText(event::NotConnected{connection.outcome}) +
                                           " on " + request.port.string());
}

std::string traceHeading(const char* command, const Request& request) {
    return std::string("kestrix-cli ") + command + " on " + request.port.string();
}

// The device's programming, loaded into an empty image.
DeviceImage loadImage(const Request& request, const char* command, SerialLine& port) {
    DeviceImage image;
    LoadResult result;
    {
        TraceOutput trace(port, request.trace, traceHeading(command, request));
        ProgressReport progress(stderr);
        EventOutput output(progress, trace);
        LoadIntoImage events(image, output);
        result = loadFromDevice(trace.line(), request.port, events);
    }
    checkConnection(result.connection, request);
    if (!result.complete())
        throw CliFailure(ExitStatus::Device, detailText(event::DownloadEnded{*result.end}));
    return image;
}

[[noreturn]] void invalidSetting(const ConversionError& error) {
    throw CliFailure(ExitStatus::Data, std::string("invalid setting: ") + error.what());
}

} // namespace

void runLoad(const Request& request, SerialLine& port) {
    writeImageFile(loadImage(request, "load", port), request.output);
}

void runSend(const Request& request, SerialLine& port) {
    const DeviceImage image = readImageFile(request.input);
    UploadSettings settings;
    try {
        settings = readUploadSettings(image.settings.faultHours, image.settings.level1,
                                      image.settings.level2);
    } catch (const ConversionError& error) {
        invalidSetting(error);
    }
    if (const auto unsendable = findUnsendableField(image.table))
        throw CliFailure(ExitStatus::Data, unsendableFieldText(*unsendable));
    warnOfWireChanges(findWireChanges(image.table, image.settings.version24, settings), stderr);
    const std::vector<PlannedRecord> records = planUpload(image.table, image.settings.version24);
    SendResult result;
    {
        TraceOutput trace(port, request.trace, traceHeading("send", request));
        ProgressReport progress(stderr);
        EventOutput output(progress, trace);
        SendProgress events(output);
        result = sendToDevice(trace.line(), request.port, records, settings, events);
    }
    checkConnection(result.connection, request);
    if (result.refusal)
        throw CliFailure(ExitStatus::Device, detailText(event::RecordRefused{*result.refusal}));
    if (!result.settingsDelivered)
        throw CliFailure(ExitStatus::Device, detailText(event::SettingsSent{false}));
}

void runVerify(const Request& request, SerialLine& port) {
    DeviceImage expected;
    try {
        expected = expectedAfterSend(readImageFile(request.input));
    } catch (const ConversionError& error) {
        invalidSetting(error);
    }
    const std::vector<std::string> differences =
        differenceLines(imageDifferences(expected, loadImage(request, "verify", port)));
    for (const std::string& line : differences)
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (!differences.empty())
        throw CliFailure(
            ExitStatus::Data,
            "the device differs from " + request.input.string() + " in " +
                countedNoun(static_cast<long long>(differences.size()), "field", "fields"));
}

} // namespace kestrix::cli
