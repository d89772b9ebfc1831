#pragma once

#include <filesystem>
#include <string>

namespace kestrix::testing {

// A sysfs and /dev of its own below a folder, laid out as Linux lays them out
// (relative links, USB devices above their interfaces), for the folder to be
// named by KESTRIX_DEVICE_ROOT. Device nodes are empty files unless an
// adapter's node is made a link to a real device, such as a simulator's
// pseudo-terminal.
class FakeDeviceTree {
public:
    explicit FakeDeviceTree(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dev() const { return root_ / "dev"; }

    // A built-in serial port: type 4 is a 16550A UART, type 0 an entry the
    // kernel keeps with no UART behind it.
    void addUart(const std::string& name, int type = 4);
    // A virtual terminal: a tty entry with no device behind it.
    void addVirtualTerminal(const std::string& name);

    struct UsbAdapter {
        std::string name; // ttyUSB<N> for a converter, ttyACM<N> for a modem-class device
        std::string vendorId;
        std::string productId;
        std::string serial; // empty: the adapter has none
        std::string manufacturer;
        std::string product;
        std::string usbPort;              // the USB device's folder, such as "1-2"
        bool byId = true;                 // udev made its /dev/serial/by-id link
        bool byPath = true;               // and its by-path link
        std::filesystem::path nodeTarget; // where dev/<name> leads; empty: an empty file
    };
    void addUsbAdapter(const UsbAdapter& adapter);

    // A USB-to-serial converter of vendor 0403, product 6001, "FTDI" "FT232R
    // USB UART", with both links.
    static UsbAdapter converter(const std::string& name = "ttyUSB0",
                                const std::string& serial = "A12",
                                const std::string& usbPort = "1-2",
                                const std::filesystem::path& nodeTarget = {});

    // The links an adapter gets, named as udev names them. Twins without a
    // serial number share their by-id name: the one added last holds it.
    std::filesystem::path byIdLink(const UsbAdapter& adapter) const;
    std::filesystem::path byPathLink(const UsbAdapter& adapter) const;

    // Takes a port away as pulling its adapter out does: its sysfs entries,
    // its device node and the links that point at it.
    void unplug(const std::string& name);

private:
    std::filesystem::path root_;
};

} // namespace kestrix::testing
