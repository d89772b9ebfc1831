#pragma once

#include "usb_identity.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// What Windows' device instance IDs tell of a USB serial adapter, from the
// ID of a port and those of the devices it hangs from, nearest first:
//   FTDIBUS\VID_0403+PID_6001+A12A\0000  a port that a vendor's driver made
//   USB\VID_0403&PID_6001\A12            the USB device; its serial number last
//   USB\VID_1A86&PID_7523\5&2B4F&0&3     a device without one: an ID of '&' parts
//                                        that Windows makes up
//   USB\VID_2341&PID_0043&MI_00\6&1&0&0  one interface of a composite device
// The identity of the first USB device among them (not an interface): the IDs
// after VID_ and PID_ in lower case, the last part as the serial number when
// it is one. Nothing when no ID is such a device.
std::optional<UsbIdentity> usbIdentityOfInstanceIds(const std::vector<std::string>& ids);

} // namespace kestrix
