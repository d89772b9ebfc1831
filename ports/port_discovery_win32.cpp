// Serial ports on Windows: the COM names in the system's table of DOS device
// names. Windows tells no USB identity this way, so an adapter's identity
// matches nothing here; a Com number is bound by path instead.

#include "port_discovery.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <vector>

namespace kestrix {
namespace {

// Every DOS device name, as QueryDosDeviceW lists them: strings ended by a
// nul, the whole ended by another.
std::vector<wchar_t> dosDeviceNames() {
    std::vector<wchar_t> names(16 * 1024);
    while (QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size())) == 0) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || names.size() > 1024 * 1024)
            return {};
        names.resize(names.size() * 2);
    }
    return names;
}

bool isComName(const std::wstring& name) {
    if (name.size() < 4 || name.compare(0, 3, L"COM") != 0)
        return false;
    for (std::size_t index = 3; index < name.size(); ++index)
        if (!std::iswdigit(name[index]))
            return false;
    return true;
}

} // namespace

std::vector<DetectedPort> detectSerialPorts() {
    std::vector<DetectedPort> ports;
    const std::vector<wchar_t> names = dosDeviceNames();
    for (const wchar_t* name = names.data(); !names.empty() && *name != L'\0';
         name += std::wcslen(name) + 1) {
        const std::wstring text(name);
        if (!isComName(text))
            continue;
        DetectedPort port;
        port.name = std::string(text.begin(), text.end()); // the name is ASCII
        port.device = L"\\\\.\\" + text;
        ports.push_back(std::move(port));
    }
    sortByName(ports);
    return ports;
}

} // namespace kestrix
