#include "history_recording.h"

#include "history_log.h"
#include "image_record.h"
#include "kestrix_version.h"
#include "local_identity.h"
#include "path_text.h"
#include "port_discovery.h"
#include "port_resolution.h"
#include "unit_images.h"

#include <chrono>

namespace kestrix::cli {

namespace {

void describePort(const TransferNotes& notes, HistoryRecord& record) {
    record.comNumber = notes.comNumber;
    if (notes.device.empty())
        return;
    record.portPath = pathText(notes.device);
    if (const auto usb = adapterAt(notes.device, detectSerialPorts()))
        record.adapter = HistoryAdapter{usb->vendorId, usb->productId, usb->serial};
}

// The port as it names the unit behind it: the adapter wherever it is
// plugged in, else the path.
std::string portKey(const HistoryRecord& record) {
    if (record.adapter)
        return "usb:" + record.adapter->vendorId + ":" + record.adapter->productId + ":" +
               record.adapter->serial;
    return record.portPath;
}

void warnUnless(const std::optional<FileProblem>& problem, const char* what,
                CommandReport& report) {
    if (problem)
        report.warn(std::string(what) + " not written: " + problem->text());
}

} // namespace

void recordTransfer(const TransferNotes& notes, CommandReport& report) {
    const CommandReport::Ending ending = report.ending();
    const RecordTime now = recordTime(std::chrono::system_clock::now());
    HistoryRecord record;
    record.time = now.utc;
    record.utcOffset = now.utcOffset;
    record.action = notes.action;
    record.outcome = std::string(ending.outcome);
    record.exitStatus = ending.exitStatus;
    record.error = ending.error;
    record.program = "kestrix-cli";
    record.kestrixVersion = kVersion;
    record.account = accountName();
    record.technician = technicianName();
    record.machine = machineName();
    describePort(notes, record);
    record.recordsReceived = notes.recordsReceived;
    record.recordsSent = notes.recordsSent;
    record.recordsAccepted = notes.recordsAccepted;
    record.site = notes.labels.site;
    record.unit = notes.labels.unit;
    record.filePath = notes.filePath;
    record.fileSha256 = notes.fileSha256;

    const UnitImages units(unitImagesFolder());
    const auto keys = UnitImages::keysOf(record.site, record.unit, portKey(record));
    const bool deviceKnown = notes.image && notes.complete;
    if (notes.image) {
        if (deviceKnown)
            record.imageSha256 = imageSha256(*notes.image);
        if (const auto previous = units.previous(keys)) {
            record.previousImageSha256 = imageSha256(*previous);
            record.changes = imageChanges(*previous, *notes.image);
        }
    }
    warnUnless(appendHistoryRecord(historyFile(), record), "history", report);
    if (deviceKnown)
        warnUnless(units.keep(keys, *notes.image), "unit image", report);
}

} // namespace kestrix::cli
