/*
 * Imitates Linux's sysfs and /dev below one folder with plain directories, text files and symbolic
 * links. An add call makes the port's real folder below sys/devices, then links to it from
 * sys/class/tty. unplug goes the other way, from the class link to the real folder. Only root_ is
 * kept in memory: the file system itself is the record, and failures of std::filesystem calls
 * reach the caller as exceptions.
 */
#include "fake_device_tree.h"

#include <fstream>

namespace kestrix::testing {
namespace {

namespace fs = std::filesystem;

// No leading slash here or below: joining an absolute path with operator/ would discard root_ and
// lead into the real file system.
const fs::path kUsbBus = "devices/pci0000:00/0000:00:14.0/usb1";
const fs::path kPlatformSerial = "devices/platform/serial8250";

void writeAttribute(const fs::path& file, const std::string& value) {
    std::ofstream(file) << value << '\n';
}

// A link as the kernel and udev make them: relative to the link's folder.
void relativeLink(const fs::path& target, const fs::path& link) {
    // create_symlink needs the link's folder to exist, and throws when the link itself already
    // does.
    fs::create_directories(link.parent_path());
    fs::create_symlink(fs::relative(target, link.parent_path()), link);
}

std::string withUnderscores(std::string text) {
    for (char& character : text)
        if (character == ' ')
            character = '_';
    return text;
}

// An empty target gives an empty file; any other is linked as given, so a relative one would be
// resolved from dev.
void makeNode(const fs::path& node, const fs::path& target) {
    if (target.empty())
        std::ofstream{node};
    else
        fs::create_symlink(target, node);
}

} // namespace

FakeDeviceTree::FakeDeviceTree(fs::path root) : root_(std::move(root)) {
    fs::create_directories(root_ / "sys/class/tty");
    fs::create_directories(root_ / "dev");
}

void FakeDeviceTree::addUart(const std::string& name, int type) {
    const fs::path tty = root_ / "sys" / kPlatformSerial / "tty" / name;
    fs::create_directories(tty);
    writeAttribute(tty / "type", std::to_string(type));
    // The UARTs share this one platform folder, so unplug must not delete it.
    relativeLink(root_ / "sys" / kPlatformSerial, tty / "device");
    relativeLink(tty, root_ / "sys/class/tty" / name);
    makeNode(dev() / name, {});
}

void FakeDeviceTree::addVirtualTerminal(const std::string& name) {
    const fs::path tty = root_ / "sys/devices/virtual/tty" / name;
    fs::create_directories(tty);
    relativeLink(tty, root_ / "sys/class/tty" / name);
}

void FakeDeviceTree::addUsbAdapter(const UsbAdapter& adapter) {
    const fs::path usbDevice = root_ / "sys" / kUsbBus / adapter.usbPort;
    const fs::path interface = usbDevice / (adapter.usbPort + ":1.0");
    fs::create_directories(interface);
    writeAttribute(usbDevice / "idVendor", adapter.vendorId);
    writeAttribute(usbDevice / "idProduct", adapter.productId);
    if (!adapter.serial.empty())
        writeAttribute(usbDevice / "serial", adapter.serial);
    writeAttribute(usbDevice / "manufacturer", adapter.manufacturer);
    writeAttribute(usbDevice / "product", adapter.product);
    // A converter's tty sits in a folder of its own below the interface; a
    // modem-class device's directly in the interface's tty folder.
    const bool converter = adapter.name.starts_with("ttyUSB");
    // On port 1-2 the tty folder becomes 1-2:1.0/ttyUSB0/tty/ttyUSB0 for a converter and
    // 1-2:1.0/tty/ttyACM0 for a modem-class device.
    const fs::path device = converter ? interface / adapter.name : interface;
    const fs::path tty = device / "tty" / adapter.name;
    fs::create_directories(tty);
    relativeLink(device, tty / "device");
    relativeLink(tty, root_ / "sys/class/tty" / adapter.name);
    makeNode(dev() / adapter.name, adapter.nodeTarget);
    if (adapter.byId) {
        // A twin without a serial number may hold this name already, and create_symlink would
        // throw.
        fs::remove(byIdLink(adapter));
        relativeLink(dev() / adapter.name, byIdLink(adapter));
    }
    if (adapter.byPath)
        relativeLink(dev() / adapter.name, byPathLink(adapter));
}

FakeDeviceTree::UsbAdapter FakeDeviceTree::converter(const std::string& name,
                                                     const std::string& serial,
                                                     const std::string& usbPort,
                                                     const fs::path& nodeTarget) {
    return {name,    "0403", "6001", serial,    "FTDI", "FT232R USB UART",
            usbPort, true,   true,   nodeTarget};
}

fs::path FakeDeviceTree::byIdLink(const UsbAdapter& adapter) const {
    // The defaults of converter give usb-FTDI_FT232R_USB_UART_A12-if00-port0; without a serial
    // number, _A12 is left out.
    std::string name =
        "usb-" + withUnderscores(adapter.manufacturer) + "_" + withUnderscores(adapter.product);
    if (!adapter.serial.empty())
        name += "_" + adapter.serial;
    return dev() / "serial/by-id" / (name + "-if00-port0");
}

fs::path FakeDeviceTree::byPathLink(const UsbAdapter& adapter) const {
    // "1-2" gives "2". Without a dash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string socket = adapter.usbPort.substr(adapter.usbPort.find('-') + 1);
    return dev() / "serial/by-path" / ("pci-0000:00:14.0-usb-0:" + socket + ":1.0-port0");
}

void FakeDeviceTree::unplug(const std::string& name) {
    const fs::path entry = root_ / "sys/class/tty" / name;
    // Resolved before anything is removed, since the path leads through links deleted below.
    fs::path device = fs::canonical(entry / "device");
    // A USB adapter goes whole, with its interfaces.
    const fs::path sys = fs::canonical(root_ / "sys");
    // Climbs from the tty's device towards sys: for ttyUSB0 on port 1-2 it passes 1-2:1.0 and
    // settles on 1-2, which has idVendor. A UART meets no such folder and keeps its device.
    for (fs::path folder = device; folder != sys && folder.has_relative_path();
         folder = folder.parent_path())
        if (fs::exists(folder / "idVendor"))
            device = folder;
    if (device.filename() == kPlatformSerial.filename())
        device = fs::canonical(entry); // the platform device stays for the other UARTs
    fs::remove(entry);
    fs::remove_all(device);
    fs::remove(dev() / name);
    for (const char* links : {"serial/by-id", "serial/by-path"}) {
        // The folder exists only once a link was made in it, and iterating a missing one would
        // throw.
        if (!fs::exists(dev() / links))
            continue;
        for (const fs::directory_entry& link : fs::directory_iterator(dev() / links))
            if (fs::read_symlink(link.path()).filename() == name)
                fs::remove(link.path());
    }
}

} // namespace kestrix::testing
