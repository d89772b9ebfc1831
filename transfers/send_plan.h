#pragma once

#include "device_image.h"
#include "upload_records.h"

#include <string>
#include <variant>
#include <vector>

namespace kestrix {

// Everything a send writes, worked out from the image before the port opens:
// the settings record's values, the records in index order, and the values
// that the line carries as something other than they read, which the user is
// told of first.
struct SendPlan {
    UploadSettings settings;
    std::vector<PlannedRecord> records;
    std::vector<WireChange> wireChanges;
};

// Why a send must not start, worded for the user: a setting that is no
// integer (the conversion's own message), or a record that would carry a
// control byte, which the device would take for framing.
struct SendRefusal {
    enum class Cause { InvalidSetting, ControlByte };
    Cause cause = Cause::InvalidSetting;
    std::string text;
};

// The window's Send To Device and kestrix-cli send make the same checks, in
// this order: the three settings, then every record's fields; then the plan.
std::variant<SendPlan, SendRefusal> planSend(const DeviceImage& image);

// The warning for a value that a send carries as something other than it
// reads: the value, the field's characters on the line, and what a load shows
// from the device afterwards:
// index 1 transmitter ID "99999999" goes out as 245224255, the unit will hold 16113919
std::string wireChangeText(const WireChange& change);

} // namespace kestrix
