#pragma once

#include "port_discovery.h"

#include <optional>
#include <vector>

namespace kestrix {

// Finds the user's adapter by watching the ports while it is unplugged and
// plugged in again: fed what detectSerialPorts() gives at each look, it
// reports the port that went away and then the one that came, which may
// have a new name. A port that comes without one having gone counts too.
class AdapterSearch {
public:
    enum class Stage {
        WaitingForUnplug, // nothing has changed yet
        WaitingForReplug, // gone() went away
        Found,            // found() came
    };

    explicit AdapterSearch(std::vector<DetectedPort> present);

    // Takes the ports present now; returns the stage reached. Once found, the
    // search stays there.
    Stage look(std::vector<DetectedPort> present);

    Stage stage() const { return stage_; }
    const std::optional<DetectedPort>& gone() const { return gone_; }
    const std::optional<DetectedPort>& found() const { return found_; }

private:
    std::vector<DetectedPort> lastSeen_;
    Stage stage_ = Stage::WaitingForUnplug;
    std::optional<DetectedPort> gone_;
    std::optional<DetectedPort> found_;
};

} // namespace kestrix
