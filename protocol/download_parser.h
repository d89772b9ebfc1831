#pragma once

#include "byte_stream.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrix {

// How a download ended.
enum class DownloadEnd {
    Complete,    // the end byte arrived
    Aborted,     // the device sent the abort byte
    Silent,      // no kind byte arrived
    RecordCut,   // a download record stopped short: at its index, rate or capcode, or the line
                 // fell silent inside it, or its trailing byte did not come
    SettingsCut, // a settings record stopped short, at the latest at an escalation capcode
    LineLost,    // the line went (hang-up, adapter pulled out)
};

// One download record for an index of the table, as it came off the line.
struct DownloadRecord {
    int index = 0;             // 0..309
    int rateDigit = 0;         // 0..9: the rate code, plus 4 for a pendant
    std::string capcode;       // the seven capcode bytes as received
    std::string text;          // at most 25 bytes, without the CR
    std::string transmitterId; // decimal text of a * 65536 + b * 256 + c

    bool operator==(const DownloadRecord&) const = default;
};

// What a download settings record sets. A field without a value did not
// arrive: its control keeps what it shows. Fields arrive in order, so a record
// cut at Level 2 still sets the fault time and Level 1.
struct DownloadSettings {
    std::optional<std::int8_t> faultHours; // the fault byte read as signed
    // What the Level edits show: the seven characters when they are seven
    // digits and not "0000000", otherwise empty.
    std::optional<std::string> level1;
    std::optional<std::string> level2;

    bool operator==(const DownloadSettings&) const = default;
};

// Receives what a download brings, in stream order.
class DownloadEvents {
public:
    virtual ~DownloadEvents() = default;
    virtual void record(const DownloadRecord& record) = 0;
    virtual void settings(const DownloadSettings& settings) = 0;
};

// Reads the stream the device sends after the download command, up to its end.
// Bytes between records that open no known record are skipped. A record whose
// index lies outside the table is read whole and dropped without an event. A
// record cut short ends the download without an event of its own; everything
// reported before stays reported. Inside a record, a read that brings nothing
// has waited out its whole time-out: the line is silent, and the record ends
// there at once rather than waiting out every read still due. A lost line
// ends the download at once. The line is read field by field, one read per
// field and one per text byte, so that nothing past the end byte is asked for.
DownloadEnd readDownload(ByteSource& line, DownloadEvents& events);

} // namespace kestrix
