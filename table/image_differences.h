#pragma once

#include "device_image.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// One field in which the device differs from what was expected. Fields and
// values are named as a table file names them: rates as words (slow, medium,
// fast, none; another code as its number), flags as 0 or 1, texts and the
// settings as UTF-8 in quotes with their control bytes written out (\x1b),
// so that a device's text cannot steer a terminal. A compare of two images
// (kestrix-cli diff, Compare with file...) holds the first image's value as
// expected and the second's as device.
struct FieldDifference {
    std::optional<int> index; // none for a global setting
    std::string field;        // as the catalogue names it: "rate", "transmitter id", "level 1", ...
    std::string expected;
    std::string device;

    bool operator==(const FieldDifference&) const = default;
};

// Every field in which the device differs from what was expected: the entries
// in index order, each entry's fields in the catalogue's order, then the
// settings. Of an entry that neither image sends (entry_use.h), only the ID
// and the capcode count: its rate and flags are never written anywhere.
std::vector<FieldDifference> imageDifferences(const DeviceImage& expected,
                                              const DeviceImage& device);

// How many items differ: each entry with a differing field counts once,
// however many of its fields differ, and each differing setting counts once.
int differingItemCount(const std::vector<FieldDifference>& differences);

// The image with the fields of the chosen differences taken from other: each
// difference's field of its entry, or its setting, gets the value other holds;
// every other value stays as image holds it. A difference that names no field
// of the catalogue, or an index outside the table, takes nothing.
DeviceImage withFieldsTaken(const DeviceImage& image, const DeviceImage& other,
                            const std::vector<FieldDifference>& chosen);

} // namespace kestrix
