#include "port_holders.h"

namespace kestrix {

// Which process holds a handle is not something Windows tells an ordinary
// program; the busy advice names the usual culprits instead.
std::vector<PortHolder> portHolders(const std::filesystem::path&) {
    return {};
}

} // namespace kestrix
