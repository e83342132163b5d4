/*
 * Turns a list of observations into ascending values with their counts, and answers statistical
 * questions from those alone. Both ways of counting, and the merge of two distributions, leave
 * each value once and in order, which the binary search, the percentile walk and later merges rely
 * on. The total is kept beside the entries and has to change with them.
 */
#include "model/distribution.h"

#include <algorithm>
#include <cmath>

CDistribution::CDistribution(std::span<const std::uint32_t> observations)
    : CDistribution(std::vector<std::int64_t>(observations.begin(), observations.end()))
{
}

CDistribution::CDistribution(std::vector<std::int64_t> observations)
{
    total_ = static_cast<std::int64_t>(observations.size());
    if (observations.empty())
        return;
    const auto [smallest, largest] = std::minmax_element(observations.begin(), observations.end());
    const std::int64_t low = *smallest;
    // Subtracted as unsigned, since the distance between two far-apart signed values may not fit a
    // signed one.
    const std::uint64_t span = static_cast<std::uint64_t>(*largest) - static_cast<std::uint64_t>(low);
    // Ships left span far fewer values than there are battles: counted in one pass.
    // A wide span (counts beyond a few million ships) is sorted instead.
    if (span < std::max<std::uint64_t>(observations.size(), 1024)) {
        // One counter per value from the smallest up: 5, 7, 5 gives the counters 2, 0, 1 and the
        // entries 5 twice and 7 once. Values that never occurred get no entry.
        std::vector<std::int64_t> counts(span + 1, 0);
        for (const std::int64_t value : observations)
            ++counts[static_cast<std::size_t>(value - low)];
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (counts[i] > 0)
                entries_.push_back({low + static_cast<std::int64_t>(i), counts[i]});
        return;
    }
    std::sort(observations.begin(), observations.end());
    for (const std::int64_t value : observations) {
        if (entries_.empty() || entries_.back().value != value)
            entries_.push_back({value, 0});
        ++entries_.back().count;
    }
}

// The order of the entries is taken as given, neither checked nor sorted.
CDistribution CDistribution::FromEntries(std::vector<Entry> entries)
{
    CDistribution distribution;
    for (const Entry& entry : entries)
        distribution.total_ += entry.count;
    distribution.entries_ = std::move(entries);
    return distribution;
}

void CDistribution::Add(const CDistribution& other)
{
    // The merge is built aside, so adding a distribution to itself works and doubles every count.
    std::vector<Entry> sum;
    sum.reserve(entries_.size() + other.entries_.size());
    auto mine = entries_.begin();
    auto theirs = other.entries_.begin();
    while (mine != entries_.end() || theirs != other.entries_.end()) {
        // The end tests come first so that a list that has run out is not read.
        if (theirs == other.entries_.end() || (mine != entries_.end() && mine->value < theirs->value)) {
            sum.push_back(*mine++);
        } else if (mine == entries_.end() || theirs->value < mine->value) {
            sum.push_back(*theirs++);
        } else {
            sum.push_back({mine->value, mine->count + theirs->count});
            ++mine;
            ++theirs;
        }
    }
    entries_ = std::move(sum);
    total_ += other.total_;
}

std::int64_t CDistribution::Sum() const
{
    std::int64_t sum = 0;
    for (const Entry& entry : entries_)
        sum += entry.value * entry.count;
    return sum;
}

std::int64_t CDistribution::CountOf(std::int64_t value) const
{
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), value,
                                     [](const Entry& entry, std::int64_t v) { return entry.value < v; });
    return at != entries_.end() && at->value == value ? at->count : 0;
}

double CDistribution::Mean() const
{
    double sum = 0;
    for (const Entry& entry : entries_)
        sum += static_cast<double>(entry.value) * static_cast<double>(entry.count);
    return sum / static_cast<double>(total_);
}

std::int64_t CDistribution::Percentile(int percent) const
{
    // Rank ceil(percent × n / 100), from 1, in integers so that no rounding moves it.
    const std::int64_t rank = std::max<std::int64_t>(1, (percent * total_ + 99) / 100);
    std::int64_t seen = 0;
    for (const Entry& entry : entries_) {
        seen += entry.count;
        if (seen >= rank)
            return entry.value;
    }
    // Reached only when the rank exceeds the total, as for a percent above 100.
    return entries_.back().value;
}

double CDistribution::SquaredDeviations(double from) const
{
    double squares = 0;
    for (const Entry& entry : entries_) {
        const double d = static_cast<double>(entry.value) - from;
        squares += d * d * static_cast<double>(entry.count);
    }
    return squares;
}

double CDistribution::StandardError() const
{
    const double squares = SquaredDeviations(Mean());
    const double n = static_cast<double>(total_);
    // For the observations 1 and 3 the squares add up to 2, so the result is sqrt(2 / 1) / sqrt(2)
    // = 1. A single observation would divide by 0.
    return std::sqrt(squares / (n - 1)) / std::sqrt(n);
}

std::vector<CDistribution::Bin> CDistribution::Bins(std::int64_t from, std::int64_t to, int maxBins) const
{
    std::vector<Bin> bins;
    if (to < from || maxBins < 1)
        return bins;
    const std::int64_t span = to - from + 1;
    // Rounded up so that maxBins bins are enough: 1 to 10 in at most 4 bins gives width 3 and the
    // bins 1-3, 4-6, 7-9 and 10-10, the last cut off at the end of the range. The value 7 then
    // falls in bin (7 - 1) / 3 = 2, counted from 0.
    const std::int64_t width = (span + maxBins - 1) / maxBins;
    for (std::int64_t start = from; start <= to; start += width)
        bins.push_back({start, std::min(to, start + width - 1), 0});
    for (const Entry& entry : entries_)
        if (entry.value >= from && entry.value <= to)
            bins[static_cast<std::size_t>((entry.value - from) / width)].count += entry.count;
    return bins;
}
