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

double COddsDistribution::Mass() const
{
    double mass = 0;
    for (const Entry& entry : entries_)
        mass += entry.probability;
    return mass;
}

double COddsDistribution::ProbabilityOf(std::int64_t value) const
{
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), value,
                                     [](const Entry& entry, std::int64_t v) { return entry.value < v; });
    return at != entries_.end() && at->value == value ? at->probability : 0;
}

double COddsDistribution::Mean() const
{
    double sum = 0;
    for (const Entry& entry : entries_)
        sum += static_cast<double>(entry.value) * entry.probability;
    return sum;
}

double COddsDistribution::Deviation() const
{
    const double mean = Mean();
    double squares = 0;
    for (const Entry& entry : entries_) {
        const double d = static_cast<double>(entry.value) - mean;
        squares += d * d * entry.probability;
    }
    return std::sqrt(squares);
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
