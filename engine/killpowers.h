#pragma once

#include "forces/shipmath.h"

// 4.0 raised to every exponent that RandomExponent can give, as RoundedPow rounds it,
// indexed by the draw mod 20000. The powers rise with the index, so a shot with a given
// ratio kills exactly when the draw mod 20000 is below the number of powers under that ratio.
class CKillPowers {
public:
    static constexpr int kSpan = 20000; // the exponents that RandomExponent can give

    CKillPowers();
    // The kill threshold below is exact only when the powers strictly increase.
    bool Increasing() const { return increasing_; }
    double Power(int draw) const { return power_[draw % kSpan]; }
    // How many powers lie below the ratio (none for a ratio that is not a number).
    int CountBelow(double ratio) const;

private:
    double power_[kSpan];
    bool increasing_ = true;
};

// Worked out the first time any thread asks (some 5 ms optimised), then shared.
const CKillPowers& KillPowers();
