#pragma once

#include "device_image.h"
#include "file_problem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// The last image that each unit was known to hold, so that the history can
// say what an action changed: one table file for each unit in a folder of
// its own beside the history, written whole (replaceFile).
//
// A unit has no identity of its own on the line, so it is known by what the
// installer and the port tell: its site and unit labels when it has a unit
// label, and the port it was reached by (the adapter's USB identity where it
// has one, else the port's path). An image is kept under every key the action
// had, and the previous image is the one of the first key that has one: a
// unit labelled only since its last load is still found by its port.
class UnitImages {
public:
    explicit UnitImages(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The keys of a unit, labels first; portKey may be empty (a file's
    // action), and a unit without a unit label has no label key.
    static std::vector<std::string> keysOf(const std::string& site, const std::string& unit,
                                           const std::string& portKey);

    // The image last kept under the first of keys that has one.
    std::optional<DeviceImage> previous(const std::vector<std::string>& keys) const;

    // Keeps image as the unit's last under every key; what went wrong, if
    // anything.
    std::optional<FileProblem> keep(const std::vector<std::string>& keys,
                                    const DeviceImage& image) const;

private:
    std::filesystem::path fileOf(const std::string& key) const;

    std::filesystem::path folder_;
};

} // namespace kestrix
