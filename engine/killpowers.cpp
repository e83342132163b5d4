#include "engine/killpowers.h"

#include <algorithm>
#include <cmath>

#include "base/roundedpow.h"

CKillPowers::CKillPowers()
{
    for (int k = 0; k < kSpan; ++k)
        power_[k] = RoundedPow(kKillBase, ExponentOf(k));
    for (int k = 1; k < kSpan; ++k)
        increasing_ = increasing_ && power_[k - 1] < power_[k];
}

int CKillPowers::CountBelow(double ratio) const
{
    if (!increasing_)
        return static_cast<int>(std::lower_bound(power_, power_ + kSpan, ratio) - power_);
    if (!(ratio > power_[0]))
        return 0;
    if (ratio > power_[kSpan - 1])
        return kSpan;
    // The power of k is 4^((k - 10000) / 10000), rounded: the logarithm of the ratio puts it
    // next to its place, and the steps to the first power not below it make the place exact
    // (a table of tens of thousands of pairs of classes would wait for a search of each).
    constexpr double kHalf = kSpan / 2;
    const double estimate = kHalf + kHalf * std::log(ratio) / std::log(kKillBase);
    int k = static_cast<int>(std::clamp(estimate, 1.0, static_cast<double>(kSpan - 1)));
    while (power_[k - 1] >= ratio)
        --k;
    while (power_[k] < ratio)
        ++k;
    return k;
}

const CKillPowers& KillPowers()
{
    static const CKillPowers powers;
    return powers;
}
