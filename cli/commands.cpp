#include "commands.h"

#include "difference_lines.h"
#include "exit_status.h"
#include "expected_after_send.h"
#include "number_text.h"
#include "open_failure_findings.h"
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
    switch (connection.outcome) {
    case ConnectOutcome::Connected:
        return;
    case ConnectOutcome::OpenFailed:
        throw CliFailure(ExitStatus::Port, explainOpenFailure(connection.openError));
    case ConnectOutcome::NoGreeting:
        throw CliFailure(ExitStatus::Port, "no answer from a device on " + request.port.string());
    case ConnectOutcome::LineLost:
        throw CliFailure(ExitStatus::Port, "line lost on " + request.port.string());
    }
}

std::string downloadFailure(DownloadEnd end) {
    switch (end) {
    case DownloadEnd::LineLost:
        return "line lost during the download";
    case DownloadEnd::Silent:
        return "the device fell silent during the download";
    case DownloadEnd::Aborted:
        return "the device aborted the download";
    case DownloadEnd::RecordCut:
    case DownloadEnd::SettingsCut:
    case DownloadEnd::Complete:
        break;
    }
    return "the device's data did not arrive whole";
}

std::string refusalText(const RecordRefusal& refusal) {
    const std::string index = std::to_string(refusal.index);
    switch (refusal.cause) {
    case RefusalCause::Refused:
        return "the device rejected the record of index " + index;
    case RefusalCause::Silence:
        return "the device did not answer the record of index " + index;
    case RefusalCause::LineLost:
        return "line lost at the record of index " + index;
    }
    return {};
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
        LoadIntoImage events(image, progress);
        result = loadFromDevice(trace.line(), request.port, events);
    }
    checkConnection(result.connection, request);
    if (!result.complete())
        throw CliFailure(ExitStatus::Device, downloadFailure(*result.end));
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
        SendProgress events(progress);
        result = sendToDevice(trace.line(), request.port, records, settings, events);
    }
    checkConnection(result.connection, request);
    if (result.refusal)
        throw CliFailure(ExitStatus::Device, refusalText(*result.refusal));
    if (!result.settingsDelivered)
        throw CliFailure(ExitStatus::Device, "line lost while the settings were sent");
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
        throw CliFailure(ExitStatus::Data, "the device differs from " + request.input.string() +
                                               " in " + std::to_string(differences.size()) +
                                               " fields");
}

} // namespace kestrix::cli
