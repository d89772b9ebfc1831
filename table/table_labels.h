#pragma once

#include "device_image.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// The names an installer gives the site and the unit ("St Mary's", "Ward 3
// base unit"). They travel with the table in its file and name the unit in
// the history; the device never holds them.
struct TableLabels {
    std::string site; // UTF-8, empty when not set
    std::string unit;

    bool empty() const { return site.empty() && unit.empty(); }
    bool operator==(const TableLabels&) const = default;
};

// A device image with the labels of its table file.
struct LabelledImage {
    DeviceImage image;
    TableLabels labels;

    bool operator==(const LabelledImage&) const = default;
};

// The longest label, in characters.
inline constexpr std::size_t kLabelLength = 80;

// Why a text cannot be a label, in words that follow its name ("the site
// label ..."): it is no UTF-8, holds a control character (a line break among
// them), holds a character that Windows-1252 lacks (an emoji, say: the
// report prints the characters of Windows-1252, as a table text holds
// them), or is longer than kLabelLength; nothing when it can. The one rule
// of labels: the table file, the window's fields and kestrix-cli's options
// all refuse by it.
std::optional<std::string> labelProblem(std::string_view text);

} // namespace kestrix
