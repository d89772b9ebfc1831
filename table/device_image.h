#pragma once

#include "transmitter_table.h"

#include <string>

namespace kestrix {

// The device's settings that belong to no index, as the window holds them:
// texts of the fault time and the two escalation capcodes, and the switch for
// a device of version 2.4 or later.
struct GlobalSettings {
    std::string faultHours = "0";
    std::string level1;
    std::string level2;
    bool version24 = false;

    bool operator==(const GlobalSettings&) const = default;
};

// Everything that makes up one device's programming: the transmitter table
// and the global settings.
struct DeviceImage {
    TransmitterTable table;
    GlobalSettings settings;

    bool operator==(const DeviceImage&) const = default;
};

} // namespace kestrix
