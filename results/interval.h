#pragma once

#include <cstdint>

// A range of proportions, from 0 to 1.
struct CInterval {
    double low = 0;
    double high = 0;
};

// The standard normal quantile of 0.975: a two-sided 95 % interval.
inline constexpr double kZ95 = 1.959963984540054;

// The 95 % Wilson score interval of a proportion of successes among trials: unlike the
// normal approximation it stays within 0..1 and is still meaningful at 0 or all
// successes and for a few trials. trials must be greater than 0.
CInterval WilsonInterval(std::int64_t successes, std::int64_t trials);
