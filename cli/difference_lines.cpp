#include "difference_lines.h"

namespace kestrix::cli {

namespace {

std::string differenceLine(const FieldDifference& difference) {
    const std::string at =
        difference.index ? "index " + std::to_string(*difference.index) + ' ' : std::string();
    return at + difference.field + ": expected " + difference.expected + ", device " +
           difference.device;
}

} // namespace

std::vector<std::string> differenceLines(const std::vector<FieldDifference>& differences) {
    std::vector<std::string> lines;
    lines.reserve(differences.size());
    for (const FieldDifference& difference : differences)
        lines.push_back(differenceLine(difference));
    return lines;
}

} // namespace kestrix::cli
