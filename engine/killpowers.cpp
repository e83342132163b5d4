#include "engine/killpowers.h"

#include <algorithm>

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
    return static_cast<int>(std::lower_bound(power_, power_ + kSpan, ratio) - power_);
}

const CKillPowers& KillPowers()
{
    static const CKillPowers powers;
    return powers;
}
