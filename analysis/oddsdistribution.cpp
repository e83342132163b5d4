#include "analysis/oddsdistribution.h"

#include <algorithm>
#include <cmath>

COddsDistribution::COddsDistribution(std::int64_t first, const std::vector<double>& probabilities)
{
    for (std::size_t i = 0; i < probabilities.size(); ++i)
        if (probabilities[i] > 0)
            entries_.push_back({first + static_cast<std::int64_t>(i), probabilities[i]});
}

COddsDistribution COddsDistribution::Certain(std::int64_t value)
{
    COddsDistribution distribution;
    distribution.entries_.push_back({value, 1.0});
    return distribution;
}

double COddsDistribution::Deviation() const
{
    return std::sqrt(SquaredDeviations(Mean()));
}

std::int64_t COddsDistribution::Percentile(int percent) const
{
    // A cumulative sum that should reach the share exactly may fall short of it by the
    // rounding of its terms: so little is not taken for a difference.
    constexpr double kRounding = 1e-12;
    const double share = percent / 100.0;
    double seen = 0;
    for (const Entry& entry : entries_) {
        seen += entry.probability;
        if (seen + kRounding >= share)
            return entry.value;
    }
    return entries_.back().value;
}
