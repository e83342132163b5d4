#pragma once

#include <cstdint>
#include <vector>

#include "results/weightedvalues.h"

struct CValueProbability {
    std::int64_t value;
    double probability;
};

// The probability of each value of an outcome (ships left, battle length): the values
// with a probability above 0, in ascending order. Worked out, not counted: the
// probabilities add up to 1 less the mass the computation left out.
class COddsDistribution : public CWeightedValues<CValueProbability, &CValueProbability::probability> {
public:
    using Entry = CValueProbability;

    COddsDistribution() = default;
    // From the probability of every value from first on; zeros are left out.
    COddsDistribution(std::int64_t first, const std::vector<double>& probabilities);
    // One value for certain.
    static COddsDistribution Certain(std::int64_t value);

    bool Empty() const { return entries_.empty(); }
    double Mass() const { return TotalWeight(); } // the sum of the probabilities
    double ProbabilityOf(std::int64_t value) const { return WeightOf(value); }

    double Mean() const { return WeightedSum(); } // the sum of value × probability
    double Deviation() const;                     // population standard deviation about the mean
    // The smallest value that at least percent per cent of the mass does not exceed,
    // as the nearest-rank percentile of battles fought would be; not Empty().
    std::int64_t Percentile(int percent) const;
};
