#pragma once

#include "command_report.h"
#include "device_image.h"
#include "table_labels.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kestrix::cli {

// What a transfer command gathers for its record in the history while it
// runs; whatever it did not get to stays unset.
struct TransferNotes {
    std::string action;           // load, send or verify
    std::optional<int> comNumber; // --port as a Com number
    std::filesystem::path device; // the port it opened, once known
    std::optional<std::int64_t> recordsReceived;
    std::optional<std::int64_t> recordsSent;
    std::optional<std::int64_t> recordsAccepted;
    // The device image: as loaded, or as the device holds it once the send
    // is through; complete once the transfer read or wrote all of it.
    std::optional<DeviceImage> image;
    bool complete = false;
    std::string filePath;   // the table file read or written ("-" for a standard stream)
    std::string fileSha256; // of its bytes
    TableLabels labels;     // of the unit: load's options, or the file's
};

// Adds the record of a transfer command to the history, with its ending as
// report tells it, and keeps the unit's image when the transfer read or wrote
// it whole. A record or image that cannot be written is a warning of the
// report; the command's outcome stands.
void recordTransfer(const TransferNotes& notes, CommandReport& report);

} // namespace kestrix::cli
