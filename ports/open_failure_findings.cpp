/*
 * Gathers what the system shows at the moment of the call and hands it to the wording in
 * openFailureLines. Each error kind fills just the findings its advice uses, so the rest stay
 * empty.
 */
#include "open_failure_findings.h"

#include "path_text.h"
#include "port_holders.h"
#include "port_resolution.h"

namespace kestrix {

std::vector<std::string> portSummaries(const std::vector<DetectedPort>& ports) {
    std::vector<std::string> summaries;
    for (const DetectedPort& port : ports)
        summaries.push_back(pathText(stablePath(port)) + "  " + describePort(port));
    return summaries;
}

OpenFailureFindings findOpenFailureFindings(const PortError& error) {
    OpenFailureFindings findings;
    switch (error.kind) {
    case PortErrorKind::Busy:
        // Far ends are kept apart because they do not stop an open: counted as holders, they would
        // have the user close the wrong program.
        for (const PortHolder& holder : portHolders(error.path))
            (holder.farEnd ? findings.farEnds : findings.holders)
                .push_back(holder.name + " (process " + std::to_string(holder.pid) + ")");
        break;
    case PortErrorKind::NotFound:
    case PortErrorKind::Unplugged:
        findings.ports = portSummaries(detectSerialPorts());
        break;
    case PortErrorKind::Ambiguous:
        // For this kind the path field carries the identity's text; if it does not parse, no ports
        // are listed.
        if (const auto identity = parseUsbIdentity(error.path))
            findings.ports = portSummaries(matchingPorts(*identity, detectSerialPorts()));
        break;
    case PortErrorKind::NoPermission:
    case PortErrorKind::Network:
    case PortErrorKind::Other:
        break;
    }
    return findings;
}

std::vector<Phrase> openFailureExplanation(const PortError& error) {
    // Looks at the system again at each call, so two calls for one error can differ.
    return openFailureLines(error, kThisPlatform, findOpenFailureFindings(error));
}

std::string explainOpenFailure(const PortError& error) {
    return linesText(openFailureExplanation(error));
}

} // namespace kestrix
