#pragma once

#include "device_image.h"
#include "history_record.h"

#include <string>
#include <vector>

namespace kestrix {

// Who and where a commissioning report is for, as the installer names them
// (UTF-8; empty when not given).
struct ReportNames {
    std::string site;
    std::string unit;
    std::string technician;
};

// A table of the report: its column titles and rows of cells (UTF-8), and
// the sentence that stands in its place when it has no row.
struct ReportTable {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
    std::string whenEmpty;
};

// Everything a commissioning report says, as texts ready to lay out: the
// table's programming, and what the history knows of the unit.
struct CommissioningReport {
    ReportNames names;
    std::string createdAt; // the local date and time it was made
    std::string kestrixVersion;
    std::string lastTransfer; // the port and adapter of the unit's last transfer
    ReportTable settings;     // each global setting with its value and meaning
    ReportTable entries;      // every entry in use: those that a send writes
    // The entries that hold an ID or a capcode but no text, which a send
    // leaves out (entry_use.h); no row when there is none.
    ReportTable held;
    std::string changesHeading; // which send the changes are of
    ReportTable changes;
    std::string verification; // the last verify's result and time, or "not verified"
    // The canonical hash of the image that a send of the table leaves, as the
    // history records it for that send; empty when a send would refuse it.
    std::string imageSha256;
};

// The report of image for the unit that names identify, with what history
// (oldest first) holds of that unit: records whose site and unit labels are
// the report's when it names a unit, else those of the same image, as the
// units' last images are known. createdAt is shown as it is.
CommissioningReport commissioningReport(const DeviceImage& image, const ReportNames& names,
                                        const std::vector<HistoryRecord>& history,
                                        const std::string& createdAt);

// The local date and time now, as the report shows it.
std::string reportTimeNow();

} // namespace kestrix
