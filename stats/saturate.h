#ifndef QUARVEL_STATS_SATURATE_H
#define QUARVEL_STATS_SATURATE_H

#include <limits>

// Totals are ints, but result files are outside input: sums and products are formed wider and
// saturate at the int range instead of overflowing.
template <typename T>
int clampToInt(T value)
{
    if (value >= T(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= T(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

#endif
