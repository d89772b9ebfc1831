#pragma once

#include "byte_stream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// The download stream as a state machine that is fed what the line brings and
// knows nothing of time: the bytes as they arrive, in chunks of any size, and
// "the line fell silent" or "the line is lost" when the reader found so. It
// reports each record and settings record to its events as it completes, and
// ends the download when the stream says so or the line no longer can.
//
// Bytes between records that open no known record are skipped. A record whose
// index lies outside the table is read whole and dropped without an event. A
// silence inside a record cuts it short: the download ends without an event
// for it, except that an ID group cut short counts with what arrived of it,
// and a settings record cut short still reports the fields that arrived in
// order. A silence between records ends the download as silent. Everything
// reported before an end stays reported.
class DownloadParser {
public:
    explicit DownloadParser(DownloadEvents& events) : events_(events) {}

    // Takes bytes in order; returns how many it took: all of them, unless the
    // download ended among them.
    std::size_t feed(std::span<const std::uint8_t> bytes);
    // The line brought nothing more for the field under way within its time-out.
    void silence();
    // The line is gone (hang-up, adapter pulled out): nothing more will come.
    void lineLost();

    // How many bytes the field under way still lacks, so that a reader can ask
    // for no byte past it (and none past the end byte); 0 once ended.
    std::size_t bytesWanted() const;
    std::optional<DownloadEnd> end() const { return end_; }

private:
    enum class Field {
        Kind,
        Index,
        Rate,
        Capcode,
        Text,
        IdGroup,
        Trailing,
        SettingsFirst,
        FaultHours,
        Level1,
        Level2,
    };

    static std::size_t widthOf(Field field);
    bool inSettings() const;
    void take(std::uint8_t byte);
    void complete();
    void completeKind(std::uint8_t kind);
    void completeText(std::uint8_t byte);
    void completeIdGroup();
    void cutShort(DownloadEnd end);
    void next(Field field);

    DownloadEvents& events_;
    Field field_ = Field::Kind;
    std::string bytes_; // of the field under way
    DownloadRecord record_;
    std::size_t textBytesRead_ = 0;
    std::size_t idGroupsRead_ = 0;
    std::int64_t id_ = 0;
    DownloadSettings settings_;
    std::optional<DownloadEnd> end_;
};

// Reads the stream the device sends after the download command, up to its
// end, feeding a DownloadParser: one read per field and one per text byte, so
// that nothing past the end byte is asked for. A read that ends short has met
// the line's silence; one that ends on a lost line ends the download at once.
DownloadEnd readDownload(ByteSource& line, DownloadEvents& events);

} // namespace kestrix
