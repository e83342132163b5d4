#include "model/interval.h"

#include <algorithm>
#include <cmath>

namespace {

// The standard normal quantile of 0.975: a two-sided 95 % interval.
constexpr double kZ = 1.959963984540054;

} // namespace

CInterval WilsonInterval(std::int64_t successes, std::int64_t trials)
{
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = kZ * kZ;
    const double scale = 1 + z2 / n;
    const double centre = (p + z2 / (2 * n)) / scale;
    const double half = kZ / scale * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // At none or all successes one end is exactly 0 or 1, which the rounding of
    // centre ± half misses by a little.
    const double low = successes == 0 ? 0.0 : std::max(0.0, centre - half);
    const double high = successes == trials ? 1.0 : std::min(1.0, centre + half);
    return {low, high};
}
