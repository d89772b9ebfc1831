/*
 * Sorts its own copy of the values to find the spread, and reads the run count from the arguments.
 */
#include "run_spread.h"

#include <algorithm>

namespace kestrix::bench {

Spread spreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // For 1, 2, 4, 9 middle is 2, so the median is (2 + 4) / 2 = 3.
    const std::size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

int runsAsked(const QStringList& arguments, int defaultRuns) {
    const qsizetype at = arguments.indexOf("--runs");
    const int runs = at >= 0 ? arguments.value(at + 1).toInt() : 0;
    return runs > 0 ? runs : defaultRuns;
}

} // namespace kestrix::bench
