// Serial ports from sysfs and /dev, read directly: this needs no udev.

#include "port_discovery.h"

#include <cstdlib>
#include <fstream>
#include <map>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

// Where the system shows its devices.
struct DeviceRoots {
    fs::path sys;
    fs::path dev;
};

DeviceRoots deviceRoots() {
    const char* root = std::getenv("KESTRIX_DEVICE_ROOT");
    if (root != nullptr && fs::path(root).is_absolute())
        return {fs::path(root) / "sys", fs::path(root) / "dev"};
    return {"/sys", "/dev"};
}

// The first line of a sysfs attribute, without its line break; empty when
// there is none.
std::string attribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// A serial-core port whose type reads 0 has no UART behind it: the kernel
// keeps ttyS entries for ports that are not there.
bool hasNoUart(const fs::path& ttyEntry) {
    std::error_code error;
    const fs::path type = ttyEntry / "type";
    return fs::exists(type, error) && attribute(type) == "0";
}

// The USB device a tty belongs to: the nearest folder above the tty's device
// that carries idVendor and idProduct (the interface folder in between has
// none), not above the sysfs root.
std::optional<fs::path> usbDeviceFolder(const fs::path& device, const fs::path& sysRoot) {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(sysRoot, error);
    for (fs::path folder = device; folder != root && folder.has_relative_path();
         folder = folder.parent_path()) {
        if (fs::exists(folder / "idVendor", error) && fs::exists(folder / "idProduct", error))
            return folder;
    }
    return std::nullopt;
}

void readUsbDetails(DetectedPort& port, const fs::path& usbFolder) {
    // Read through the identity's own syntax, which checks and normalises the IDs.
    port.usb = parseUsbIdentity("usb:" + attribute(usbFolder / "idVendor") + ":" +
                                attribute(usbFolder / "idProduct"));
    if (!port.usb)
        return;
    port.usb->serial = attribute(usbFolder / "serial");
    port.manufacturer = attribute(usbFolder / "manufacturer");
    port.product = attribute(usbFolder / "product");
}

// The links of one /dev/serial folder by the device each points at, the first
// by name where several point at one.
std::map<fs::path, fs::path> linksByTarget(const fs::path& folder) {
    std::map<fs::path, fs::path> links;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path target = fs::weakly_canonical(entry->path(), error);
        if (error)
            continue;
        auto [place, added] = links.emplace(target, entry->path());
        if (!added && entry->path() < place->second)
            place->second = entry->path();
    }
    return links;
}

fs::path linkTo(const std::map<fs::path, fs::path>& links, const fs::path& device) {
    std::error_code error;
    const auto found = links.find(fs::weakly_canonical(device, error));
    return found == links.end() ? fs::path() : found->second;
}

} // namespace

std::vector<DetectedPort> detectSerialPorts() {
    const DeviceRoots roots = deviceRoots();
    const auto byId = linksByTarget(roots.dev / "serial" / "by-id");
    const auto byPath = linksByTarget(roots.dev / "serial" / "by-path");
    std::vector<DetectedPort> ports;
    std::error_code error;
    for (fs::directory_iterator entry(roots.sys / "class" / "tty", error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code noDevice;
        // Virtual terminals, the console and pseudo-terminals have no device.
        const fs::path device = fs::canonical(entry->path() / "device", noDevice);
        if (noDevice || hasNoUart(entry->path()))
            continue;
        DetectedPort port;
        port.name = entry->path().filename().string();
        port.device = roots.dev / port.name;
        if (const auto usbFolder = usbDeviceFolder(device, roots.sys))
            readUsbDetails(port, *usbFolder);
        port.byId = linkTo(byId, port.device);
        port.byPath = linkTo(byPath, port.device);
        ports.push_back(std::move(port));
    }
    sortByName(ports);
    return ports;
}

} // namespace kestrix
