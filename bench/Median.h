// The middle of a benchmark's timed runs.
#pragma once

#include <algorithm>
#include <vector>

namespace tavo::bench {

// The middle one of the values (the upper of the two middle ones); 0 for none.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace tavo::bench
