/*
 * Finds which device a Com number opens, and the reverse: the numbers that open a device and the
 * binding that would find it again. The functions work on a list of detected ports passed in by
 * the caller; only the one-argument resolvePort detects them itself. Identity lookups all go
 * through matchingPorts, so resolving a binding and choosing one agree on what counts as a match.
 */
#include "port_resolution.h"

#include "port_path.h"

#include <cerrno>
#include <system_error>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

PortError identityError(PortErrorKind kind, int code, const UsbIdentity& identity) {
    return {kind, code, std::error_code(code, std::generic_category()).message(),
            identityText(identity)};
}

PortResolution resolveIdentity(const UsbIdentity& identity,
                               const std::vector<DetectedPort>& present) {
    const std::vector<DetectedPort> matches = matchingPorts(identity, present);
    if (matches.empty())
        return {{}, identityError(PortErrorKind::Unplugged, ENODEV, identity)};
    if (matches.size() > 1)
        return {{}, identityError(PortErrorKind::Ambiguous, EINVAL, identity)};
    return {stablePath(matches.front()), std::nullopt};
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code errorA;
    std::error_code errorB;
    // Links are followed in the part of the path that exists, so a link and its target compare
    // equal; a path that cannot be resolved equals nothing.
    const fs::path canonicalA = fs::weakly_canonical(a, errorA);
    const fs::path canonicalB = fs::weakly_canonical(b, errorB);
    return !errorA && !errorB && canonicalA == canonicalB;
}

} // namespace

PortResolution resolvePort(int number, const std::vector<DetectedPort>& present) {
    // Checked before portPath, so a bound identity wins over an entry comN, while a bound path
    // gives way to one.
    const std::optional<PortBinding> binding = portBinding(number);
    if (binding)
        if (const auto* identity = std::get_if<UsbIdentity>(&*binding))
            return resolveIdentity(*identity, present);
    return {portPath(number), std::nullopt};
}

PortResolution resolvePort(int number) {
    return resolvePort(number, detectSerialPorts());
}

std::optional<UsbIdentity> adapterAt(const std::filesystem::path& device,
                                     const std::vector<DetectedPort>& present) {
    for (const DetectedPort& port : present)
        if (port.usb && (device == port.device || sameFile(device, port.device)))
            return port.usb;
    return std::nullopt;
}

std::vector<DetectedPort> matchingPorts(const UsbIdentity& identity,
                                        const std::vector<DetectedPort>& present) {
    std::vector<DetectedPort> matches;
    for (const DetectedPort& port : present)
        if (port.usb && identifies(identity, *port.usb))
            matches.push_back(port);
    return matches;
}

PortBinding bindingFor(const DetectedPort& port, const std::vector<DetectedPort>& present) {
    // The port counts itself when it is in present, so 1 means no other adapter matches. Two
    // adapters with equal IDs and no serial numbers give 2, and the path is used.
    if (port.usb && matchingPorts(*port.usb, present).size() == 1)
        return *port.usb;
    return stablePath(port);
}

std::vector<int> comNumbersOf(const DetectedPort& port, const std::vector<DetectedPort>& present) {
    std::vector<int> numbers;
    for (int number = kFirstComNumber; number <= kLastComNumber; ++number) {
        const PortResolution resolution = resolvePort(number, present);
        // An unplugged or ambiguous identity has an empty path, so its number is left out.
        if (!resolution.failure && sameFile(resolution.path, port.device))
            numbers.push_back(number);
    }
    return numbers;
}

} // namespace kestrix
