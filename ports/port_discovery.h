#pragma once

#include "usb_identity.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// A serial port that is there now.
struct DetectedPort {
    std::string name;               // the system's name: ttyUSB0, ttyS0, COM3
    std::filesystem::path device;   // the device node: /dev/ttyUSB0
    std::optional<UsbIdentity> usb; // set for a USB adapter
    std::string manufacturer;       // the adapter's own strings; empty when it has none
    std::string product;
    std::filesystem::path byId;   // /dev/serial/by-id link to it, empty when none
    std::filesystem::path byPath; // /dev/serial/by-path link to it, empty when none

    bool operator==(const DetectedPort&) const = default;
};

// The path to open the port by, that stays the same across replugging: the
// by-id link when it names this adapter alone (an adapter without a serial
// number shares its by-id name with any twin, so the link may point at either),
// else the by-path link (the USB socket), else the device node.
std::filesystem::path stablePath(const DetectedPort& port);

// What the port is, for a person: "FTDI FT232R USB UART" from the adapter's
// own strings, "USB serial adapter" without them; for another port the
// system's name for it ("Communications Port" on Windows), else "built-in
// serial port" or "serial port".
std::string productName(const DetectedPort& port);
// The same with a USB adapter's identity: "FTDI FT232R USB UART, usb:0403:6001:A12".
std::string describePort(const DetectedPort& port);

// The serial ports there are now, in the order of their names with numbers
// counted (ttyS2 before ttyS10). On Linux they come from sysfs and /dev, with
// no need of udev: /sys/class/tty entries backed by a device, less the ttyS
// entries with no UART behind them, with the USB strings read from sysfs and
// the /dev/serial/by-id and by-path links that point at each. When
// KESTRIX_DEVICE_ROOT holds an absolute path, its sys/ and dev/ folders stand
// for /sys and /dev, so that tests can use a tree of their own.
std::vector<DetectedPort> detectSerialPorts();

// Sorts ports by name with numbers counted.
void sortByName(std::vector<DetectedPort>& ports);

} // namespace kestrix
