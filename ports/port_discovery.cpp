/*
 * Chooses the path and wording for a detected port purely from the fields already filled in, and
 * sorts ports by a key that compares trailing digits as a number.
 */
#include "port_discovery.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <tuple>

namespace kestrix {
namespace {

constexpr std::string_view kBuiltInPrefix = "ttyS";

// A name split into its text and the number it ends in, for sorting.
std::tuple<std::string_view, unsigned long, std::string_view> nameKey(std::string_view name) {
    // "ttyS10" splits into "ttyS" and 10, so it sorts after "ttyS2".
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    // Stays 0 when there are no trailing digits or they overflow.
    unsigned long number = 0;
    std::from_chars(name.data() + digits, name.data() + name.size(), number);
    // The whole name breaks ties such as ttyS1 and ttyS01; the views point into name, so the key
    // must not outlive it.
    return {name.substr(0, digits), number, name};
}

// The adapter's own strings, the maker left out where the product repeats it.
std::string adapterStrings(const DetectedPort& port) {
    // With both strings empty this returns an empty text, which productName replaces.
    if (port.manufacturer.empty() || port.product.starts_with(port.manufacturer))
        return port.product;
    if (port.product.empty())
        return port.manufacturer;
    return port.manufacturer + " " + port.product;
}

} // namespace

std::filesystem::path stablePath(const DetectedPort& port) {
    // A port that is not USB has no serial number to check, so its by-id link is accepted.
    const bool byIdIsUnique = !port.usb || !port.usb->serial.empty();
    if (!port.byId.empty() && byIdIsUnique)
        return port.byId;
    if (!port.byPath.empty())
        return port.byPath;
    return port.device;
}

std::string productName(const DetectedPort& port) {
    if (port.usb) {
        const std::string strings = adapterStrings(port);
        return strings.empty() ? "USB serial adapter" : strings;
    }
    if (!port.product.empty()) // the name the system gives the port
        return port.product;
    if (port.name.starts_with(kBuiltInPrefix))
        return "built-in serial port";
    return "serial port";
}

std::string describePort(const DetectedPort& port) {
    return port.usb ? productName(port) + ", " + identityText(*port.usb) : productName(port);
}

void sortByName(std::vector<DetectedPort>& ports) {
    std::sort(ports.begin(), ports.end(), [](const DetectedPort& a, const DetectedPort& b) {
        return nameKey(a.name) < nameKey(b.name);
    });
}

} // namespace kestrix
