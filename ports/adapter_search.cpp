/*
 * Compares each look at the ports with the one before, by name alone, and moves the search on by
 * the first difference.
 */
#include "adapter_search.h"

#include <algorithm>

namespace kestrix {
namespace {

// The first port of ports that others lacks, by name.
std::optional<DetectedPort> firstMissingFrom(const std::vector<DetectedPort>& ports,
                                             const std::vector<DetectedPort>& others) {
    for (const DetectedPort& port : ports) {
        const bool inOthers = std::any_of(others.begin(), others.end(), [&](const auto& other) {
            return other.name == port.name;
        });
        if (!inOthers)
            return port;
    }
    return std::nullopt;
}

} // namespace

AdapterSearch::AdapterSearch(std::vector<DetectedPort> present) : lastSeen_(std::move(present)) {}

AdapterSearch::Stage AdapterSearch::look(std::vector<DetectedPort> present) {
    if (stage_ == Stage::Found)
        return stage_;
    // Arrivals are tested first: if ttyUSB0 became ttyUSB1 between two looks, the search ends at
    // once and gone_ stays empty.
    if (auto came = firstMissingFrom(present, lastSeen_)) {
        found_ = std::move(came);
        stage_ = Stage::Found;
    } else if (auto went = firstMissingFrom(lastSeen_, present)) {
        gone_ = std::move(went);
        stage_ = Stage::WaitingForReplug;
    }
    // Replaced at every look, so that a port returning under its old name counts as new.
    lastSeen_ = std::move(present);
    return stage_;
}

} // namespace kestrix
