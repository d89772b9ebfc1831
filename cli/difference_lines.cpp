/*
 * Writes each differing field as one line of text, in the order given, with each value behind the
 * name of its side.
 */
#include "difference_lines.h"

namespace kestrix::cli {

namespace {

std::string differenceLine(const FieldDifference& difference, const SideNames& sides) {
    // The space belongs to the index part, so a difference without an index starts straight with
    // its field name.
    const std::string at =
        difference.index ? "index " + std::to_string(*difference.index) + ' ' : std::string();
    return at + difference.field + ": " + sides.first + ' ' + difference.expected + ", " +
           sides.second + ' ' + difference.device;
}

} // namespace

std::vector<std::string> differenceLines(const std::vector<FieldDifference>& differences,
                                         const SideNames& sides) {
    std::vector<std::string> lines;
    lines.reserve(differences.size());
    for (const FieldDifference& difference : differences)
        lines.push_back(differenceLine(difference, sides));
    return lines;
}

} // namespace kestrix::cli
