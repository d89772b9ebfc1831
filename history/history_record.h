#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// One field that changed from the previous image of a unit, named as table
// files and verify name it; values as a table file's cell holds them
// (fieldText). index is none for a global setting.
struct HistoryChange {
    std::optional<int> index;
    std::string field;
    std::string oldValue;
    std::string newValue;

    bool operator==(const HistoryChange&) const = default;
};

// A USB serial adapter's identity: vendor and product IDs (four hex digits
// each) and its serial number, empty when it has none.
struct HistoryAdapter {
    std::string vendorId;
    std::string productId;
    std::string serial;

    bool operator==(const HistoryAdapter&) const = default;
};

// The actions that add a record.
inline constexpr const char* kHistoryActions[] = {"load", "send", "verify", "open", "save"};

// One record of the programming history: one load, send, verify, open or
// save, from the window or kestrix-cli. Texts are UTF-8; an empty text or a
// missing number is a value the action did not have (no port for a save, no
// technician set, no file given). The members are described with the record
// format in the README.
struct HistoryRecord {
    // The version of the record format this tool writes.
    // Version 2 added unwritten.
    static constexpr int kFormatVersion = 2;
    int version = kFormatVersion;

    std::string time;      // UTC, "2026-12-16T13:03:22.123Z"
    std::string utcOffset; // the local offset then, "+01:00"
    std::string action;    // load, send, verify, open, save
    // How it ended: kestrix-cli's outcome word (success, port, device, data,
    // file, stopped, unexpected) with its exit status; the window's outcome
    // word with its last status text ("Done Sending to Device ").
    std::string outcome;
    std::optional<int> exitStatus;
    std::string status;
    std::string error; // the failure's one line, empty on success

    std::string program; // kestrix-cli or kestrix
    std::string kestrixVersion;
    std::string account;
    std::string technician;
    std::string machine;

    std::optional<int> comNumber;
    std::string portPath;
    std::optional<HistoryAdapter> adapter;

    std::string site;
    std::string unit;

    std::optional<std::int64_t> recordsReceived;
    std::optional<std::int64_t> recordsSent;
    std::optional<std::int64_t> recordsAccepted;

    std::string imageSha256; // of the image read or written, canonical form
    std::string filePath;    // the table file read or written
    std::string fileSha256;  // of its bytes

    // The changes from the previous image of the same unit, whose hash is
    // given; none when there was no image to compare with.
    std::string previousImageSha256;
    std::optional<std::vector<HistoryChange>> changes;

    // Of a complete send: the indices at which the unit's last image held an
    // ID, a capcode or a text that the send did not write, in index order.
    // The unit is taken to forget them, but it may keep them. None when there
    // was no last image, or for any other action.
    std::optional<std::vector<int>> unwritten;

    bool operator==(const HistoryRecord&) const = default;
};

} // namespace kestrix
