#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// Who a USB serial adapter is, whatever name the system gave it this time:
// its vendor and product IDs (four lower-case hex digits each) and its serial
// number, empty when the adapter has none. Written usb:VID:PID[:SERIAL].
struct UsbIdentity {
    std::string vendorId;
    std::string productId;
    std::string serial;

    bool operator==(const UsbIdentity&) const = default;
};

// "usb:0403:6001:A12", or "usb:1a86:7523" without a serial number.
std::string identityText(const UsbIdentity& identity);

// Reads usb:VID:PID[:SERIAL]: the IDs one to four hex digits in either case,
// the serial number everything after the third colon. Nothing for any other
// text.
std::optional<UsbIdentity> parseUsbIdentity(std::string_view text);

// True when an adapter is the one a binding names: the same IDs, and the
// same serial number unless the binding gives none.
bool identifies(const UsbIdentity& binding, const UsbIdentity& adapter);

} // namespace kestrix
