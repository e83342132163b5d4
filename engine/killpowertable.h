#pragma once

// The kill test's powers of 4, one for each exponent that RandomExponent can give,
// written out so that no program computes them at start-up.
inline constexpr int kKillPowerCount = 20000;
extern const double kKillPowerTable[kKillPowerCount];
