/*
 * Works out the mean, a percentile, the standard error and bins from a sorted table of values and
 * counts, with one total, summed at construction, as divisor and as base of the ranks.
 */
#include "results/distribution.h"

#include <algorithm>
#include <cmath>

// The total comes from the base class, which is built first: entries has been moved from by then.
CDistribution::CDistribution(std::vector<Entry> entries)
    : CWeightedValues(std::move(entries)), total_(TotalWeight())
{
}

double CDistribution::Mean() const
{
    return WeightedSum() / static_cast<double>(total_);
}

std::int64_t CDistribution::Percentile(int percent) const
{
    // Rank ceil(percent × n / 100), from 1, in integers so that no rounding moves it.
    const std::int64_t rank = std::max<std::int64_t>(1, (percent * total_ + 99) / 100);
    // With 4 observations, 50 per cent gives rank (200 + 99) / 100 = 2; 0 per cent is lifted to
    // rank 1, the smallest value.
    std::int64_t seen = 0;
    for (const Entry& entry : entries_) {
        seen += entry.count;
        if (seen >= rank)
            return entry.value;
    }
    return entries_.back().value;
}

double CDistribution::StandardError() const
{
    const double n = static_cast<double>(total_);
    return std::sqrt(SquaredDeviations(Mean()) / (n - 1)) / std::sqrt(n);
}

std::vector<CDistribution::Bin> CDistribution::Bins(std::int64_t from, std::int64_t to, int maxBins) const
{
    std::vector<Bin> bins;
    if (to < from || maxBins < 1)
        return bins;
    const std::int64_t span = to - from + 1;
    // Rounded up so that maxBins bins always suffice: a span of 10 in at most 4 bins gives width
    // 3, and bins of 3, 3, 3 and 1 values.
    const std::int64_t width = (span + maxBins - 1) / maxBins;
    for (std::int64_t start = from; start <= to; start += width)
        bins.push_back({start, std::min(to, start + width - 1), 0});
    for (const Entry& entry : entries_)
        if (entry.value >= from && entry.value <= to)
            bins[static_cast<std::size_t>((entry.value - from) / width)].count += entry.count;
    return bins;
}
