/*
 * Reads a USB device's vendor, product and serial number out of Windows instance IDs. Each ID is
 * cut at its backslashes into bus, hardware part and instance, and the first that yields an
 * identity wins, so the order of the list matters.
 */
#include "device_instance_id.h"

#include <algorithm>
#include <cctype>

namespace kestrix {
namespace {

constexpr std::string_view kUsbBus = "USB\\";
constexpr std::string_view kVendorKey = "VID_";
constexpr std::string_view kProductKey = "PID_";
constexpr std::string_view kInterfaceKey = "&MI_";
constexpr std::size_t kIdDigits = 4;

bool isHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The four hex digits after key in the hardware part of an ID, in lower case.
std::optional<std::string> hexAfter(std::string_view hardware, std::string_view key) {
    const std::size_t at = hardware.find(key);
    // Without the length check substr would return fewer than four digits: "VID_04" is refused
    // here.
    if (at == std::string_view::npos || hardware.size() < at + key.size() + kIdDigits)
        return std::nullopt;
    std::string digits(hardware.substr(at + key.size(), kIdDigits));
    if (!isHex(digits))
        return std::nullopt;
    std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return digits;
}

std::optional<UsbIdentity> usbDeviceIdentity(std::string_view id) {
    if (!id.starts_with(kUsbBus))
        return std::nullopt;
    // In USB\VID_0403&PID_6001\A12 the last backslash is at 21, so the hardware part is the 17
    // characters from 4 on. With no second backslash lastPart is 3, the length wraps round to a
    // huge value, and substr takes all that is left.
    const std::size_t lastPart = id.rfind('\\');
    const std::string_view hardware = id.substr(kUsbBus.size(), lastPart - kUsbBus.size());
    // Refusing an interface lets the caller's loop go on to the next ID, which may be the whole
    // device.
    if (hardware.find(kInterfaceKey) != std::string_view::npos)
        return std::nullopt;
    const auto vendor = hexAfter(hardware, kVendorKey);
    const auto product = hexAfter(hardware, kProductKey);
    if (!vendor || !product)
        return std::nullopt;
    const std::string_view instance = id.substr(lastPart + 1);
    // The first test rules out an ID with no instance part, where the text after the last
    // backslash is the hardware part. An instance such as 5&2B4F&0&3 leaves the serial number
    // empty.
    const bool isSerial = lastPart >= kUsbBus.size() && instance.find('&') == std::string::npos;
    return UsbIdentity{*vendor, *product, isSerial ? std::string(instance) : std::string()};
}

} // namespace

std::optional<UsbIdentity> usbIdentityOfInstanceIds(const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
        if (const auto identity = usbDeviceIdentity(id))
            return identity;
    return std::nullopt;
}

} // namespace kestrix
