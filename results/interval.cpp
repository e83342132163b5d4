#include "results/interval.h"

#include <algorithm>
#include <cmath>

CInterval WilsonInterval(std::int64_t successes, std::int64_t trials)
{
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = kZ95 * kZ95;
    const double scale = 1 + z2 / n;
    const double centre = (p + z2 / (2 * n)) / scale;
    const double half = kZ95 / scale * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // At none or all successes one end is exactly 0 or 1, which the rounding of
    // centre ± half misses by a little.
    const double low = successes == 0 ? 0.0 : std::max(0.0, centre - half);
    const double high = successes == trials ? 1.0 : std::min(1.0, centre + half);
    return {low, high};
}
