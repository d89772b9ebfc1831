// Serial ports on Windows, with what Windows knows of them: the devices of
// the Ports class that SetupAPI lists, each by the COM name of its device key,
// with its friendly name and maker and, for a USB adapter, the identity that
// the device instance IDs of it and of the devices it hangs from tell; then
// the COM names of the registry's SERIALCOMM map that SetupAPI did not list,
// as some drivers (and Wine) register no device of the class.

#include "device_instance_id.h"
#include "port_discovery.h"
#include "port_path.h"
#include "wide_text.h"

#include <windows.h>

#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrix {
namespace {

constexpr wchar_t kPortNameValue[] = L"PortName";
constexpr wchar_t kSerialCommKey[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr std::size_t kLongestText = 4096;

// A text value of an open registry key; empty when it has none.
std::wstring registryText(HKEY key, const wchar_t* name) {
    std::vector<wchar_t> text(kLongestText + 1, L'\0');
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(kLongestText * sizeof(wchar_t));
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return text.data();
}

// A text property of a device; empty when it has none.
std::wstring deviceText(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
    std::vector<wchar_t> text(kLongestText + 1, L'\0');
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(
            devices, &device, property, &type, reinterpret_cast<BYTE*>(text.data()),
            static_cast<DWORD>(kLongestText * sizeof(wchar_t)), nullptr) ||
        type != REG_SZ)
        return {};
    return text.data();
}

// The COM name Windows gave a device of the Ports class; empty for a
// printer port.
std::wstring portName(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    const HKEY key =
        SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    std::wstring name = registryText(key, kPortNameValue);
    RegCloseKey(key);
    return name;
}

// The instance IDs of a device and of the devices it hangs from, nearest first.
std::vector<std::string> instanceIds(DEVINST device) {
    std::vector<std::string> ids;
    for (DEVINST node = device;;) {
        std::vector<wchar_t> id(MAX_DEVICE_ID_LEN + 1, L'\0');
        if (CM_Get_Device_IDW(node, id.data(), MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS)
            break;
        ids.push_back(utf8FromWide(id.data()));
        DEVINST parent = 0;
        if (CM_Get_Parent(&parent, node, 0) != CR_SUCCESS)
            break;
        node = parent;
    }
    return ids;
}

// "USB Serial Port (COM3)" without the name Windows adds at its end.
std::string withoutPortName(const std::wstring& friendlyName, const std::wstring& name) {
    const std::wstring suffix = L" (" + name + L")";
    const bool named = friendlyName.ends_with(suffix);
    return utf8FromWide(named ? friendlyName.substr(0, friendlyName.size() - suffix.size())
                              : friendlyName);
}

DetectedPort portNamed(const std::wstring& name) {
    DetectedPort port;
    port.name = utf8FromWide(name);
    port.device = namedPortPath(port.name);
    return port;
}

DetectedPort describedPort(HDEVINFO devices, SP_DEVINFO_DATA& device, const std::wstring& name) {
    DetectedPort port = portNamed(name);
    port.usb = usbIdentityOfInstanceIds(instanceIds(device.DevInst));
    port.manufacturer = utf8FromWide(deviceText(devices, device, SPDRP_MFG));
    port.product = withoutPortName(deviceText(devices, device, SPDRP_FRIENDLYNAME), name);
    return port;
}

std::vector<DetectedPort> portsOfThePortsClass() {
    std::vector<DetectedPort> ports;
    const HDEVINFO devices =
        SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return ports;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const std::wstring name = portName(devices, device);
        if (bareComNameNumber(utf8FromWide(name)))
            ports.push_back(describedPort(devices, device, name));
    }
    SetupDiDestroyDeviceInfoList(devices);
    return ports;
}

// The COM names of the SERIALCOMM map: one value a port, the name its data.
std::vector<std::wstring> serialCommNames() {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        std::vector<wchar_t> value(kLongestText + 1, L'\0');
        DWORD valueLength = static_cast<DWORD>(kLongestText);
        if (RegEnumValueW(key, index, value.data(), &valueLength, nullptr, nullptr, nullptr,
                          nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(registryText(key, value.data()));
    }
    RegCloseKey(key);
    return names;
}

bool isListed(const std::vector<DetectedPort>& ports, const std::string& name) {
    return std::any_of(ports.begin(), ports.end(),
                       [&name](const DetectedPort& port) { return port.name == name; });
}

} // namespace

std::vector<DetectedPort> detectSerialPorts() {
    std::vector<DetectedPort> ports = portsOfThePortsClass();
    for (const std::wstring& name : serialCommNames())
        if (bareComNameNumber(utf8FromWide(name)) && !isListed(ports, utf8FromWide(name)))
            ports.push_back(portNamed(name));
    sortByName(ports);
    return ports;
}

} // namespace kestrix
