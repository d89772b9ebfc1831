/*
 * Turns a binding into what the port lists show: the bound text, the path it opens now, and a
 * phrase in words. A path is checked as it stands, while an identity is matched against the ports
 * passed in. The path to open is set just when the binding leads to one usable port; in the other
 * cases the phrase says why there is none.
 */
#include "binding_state.h"

#include "path_text.h"
#include "port_resolution.h"
#include "serial_path_check.h"
#include "translatable.h"

namespace kestrix {
namespace {

// The same context as the literal in each KESTRIX_TRANSLATABLE here; the two have to change
// together.
constexpr char kContext[] = "kestrix::BindingState";
// A path that can be opened, as it stands: no text to translate.
constexpr char kOpenablePath[] = "%1";
constexpr char kMissingPath[] = KESTRIX_TRANSLATABLE("kestrix::BindingState", "%1 (missing)");
constexpr char kNoCharacterDevice[] =
    KESTRIX_TRANSLATABLE("kestrix::BindingState", "%1 (no character device)");
constexpr char kUnplugged[] =
    KESTRIX_TRANSLATABLE("kestrix::BindingState", "%1, not plugged in now");
constexpr char kAmbiguous[] =
    KESTRIX_TRANSLATABLE("kestrix::BindingState", "%1, ambiguous now: %2");
constexpr char kFound[] = KESTRIX_TRANSLATABLE("kestrix::BindingState", "%1, now %2");

std::string portNames(const std::vector<DetectedPort>& ports) {
    // Still empty at the first port, which therefore gets no comma before it.
    std::string names;
    for (const DetectedPort& port : ports)
        names += (names.empty() ? "" : ", ") + port.name;
    return names;
}

const char* problemPattern(SerialPathProblem problem) {
    switch (problem) {
    case SerialPathProblem::Missing:
        return kMissingPath;
    case SerialPathProblem::NoCharacterDevice:
        break;
    }
    return kNoCharacterDevice;
}

BindingState pathBindingState(const std::filesystem::path& path) {
    const std::string text = pathText(path);
    // A problem leaves the path to open empty, but the text still names the path.
    if (const auto problem = serialPathProblem(path))
        return {text, std::nullopt, {kContext, problemPattern(*problem), {text}}};
    return {text, path, {kContext, kOpenablePath, {text}}};
}

} // namespace

BindingState bindingState(const PortBinding& binding, const std::vector<DetectedPort>& present) {
    if (const auto* path = std::get_if<std::filesystem::path>(&binding))
        return pathBindingState(*path);
    // PortBinding has two alternatives, so what is no path is an identity.
    const UsbIdentity& identity = std::get<UsbIdentity>(binding);
    const std::vector<DetectedPort> matches = matchingPorts(identity, present);
    const std::string text = identityText(identity);
    if (matches.empty())
        return {text, std::nullopt, {kContext, kUnplugged, {text}}};
    // None of several matches is picked, since any choice could open the wrong adapter.
    if (matches.size() > 1)
        return {text, std::nullopt, {kContext, kAmbiguous, {text, portNames(matches)}}};
    const std::filesystem::path now = stablePath(matches.front());
    return {text, now, {kContext, kFound, {text, pathText(now)}}};
}

} // namespace kestrix
