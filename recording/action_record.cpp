/*
 * Builds one history record from an action's notes, compares the image with the last one kept for
 * the same unit, appends the record and then, where allowed, keeps the new image. The comparison
 * has to come before the keeping, or the image would be compared with itself. Problems with either
 * write go back to the caller in the result.
 */
#include "action_record.h"

#include "entry_use.h"
#include "history_log.h"
#include "image_record.h"
#include "kestrix_version.h"
#include "local_identity.h"
#include "path_text.h"
#include "port_discovery.h"
#include "port_resolution.h"
#include "unit_images.h"

#include <chrono>

namespace kestrix {
namespace {

void describePort(const ActionNotes& notes, HistoryRecord& record) {
    record.comNumber = notes.comNumber;
    // Without a port the path and the adapter stay unset, and portKey then gives an empty string.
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

HistoryRecord stampedRecord(const ActionNotes& notes) {
    // A single clock reading supplies both the UTC time and its offset, so the two belong
    // together.
    const RecordTime now = recordTime(std::chrono::system_clock::now());
    HistoryRecord record;
    record.time = now.utc;
    record.utcOffset = now.utcOffset;
    record.action = notes.action;
    record.outcome = std::string(outcomeWord(notes.outcome));
    record.exitStatus = notes.exitStatus;
    record.status = notes.status;
    record.error = notes.error;
    record.program = notes.program;
    record.kestrixVersion = kVersion;
    record.account = accountName();
    record.technician = notes.technician;
    record.machine = machineName();
    describePort(notes, record);
    record.recordsReceived = notes.recordsReceived;
    record.recordsSent = notes.recordsSent;
    record.recordsAccepted = notes.recordsAccepted;
    record.site = notes.labels.site;
    record.unit = notes.labels.unit;
    record.filePath = notes.filePath;
    record.fileSha256 = notes.fileSha256;
    return record;
}

} // namespace

ActionRecording recordAction(const ActionNotes& notes) {
    HistoryRecord record = stampedRecord(notes);
    const UnitImages units(unitImagesFolder());
    const auto keys = UnitImages::keysOf(record.site, record.unit, portKey(record));
    if (notes.image) {
        // A partial image gets no hash of its own, yet its changes from the previous image are
        // still recorded below.
        if (notes.complete)
            record.imageSha256 = imageSha256(*notes.image);
        if (const auto previous = units.previous(keys)) {
            record.previousImageSha256 = imageSha256(*previous);
            record.changes = imageChanges(*previous, *notes.image);
            if (notes.action == "send" && notes.complete)
                record.unwritten = heldButNotWritten(previous->table, notes.image->table);
        }
    }
    ActionRecording recording;
    recording.unwritten = record.unwritten;
    recording.problems.history = appendHistoryRecord(historyFile(), record);
    // Only a complete image from the device becomes the baseline of the next comparison; a partial
    // one would show entries not yet transferred as changes. A problem reported for the history
    // line does not stop this.
    if (notes.image && notes.complete && notes.onDevice)
        recording.problems.unitImage = units.keep(keys, *notes.image);
    return recording;
}

} // namespace kestrix
