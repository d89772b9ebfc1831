#pragma once

#include <QStringList>

#include <vector>

namespace kestrix::bench {

// What several runs measured of one quantity: the median, with the smallest
// and the largest value.
struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

// The spread of values; all zero when there are none.
Spread spreadOf(std::vector<double> values);

// The number after --runs on the command line, or defaultRuns without a
// positive one.
int runsAsked(const QStringList& arguments, int defaultRuns);

} // namespace kestrix::bench
