#pragma once

#include <cstdint>
#include <vector>

// How often each value occurred among a number of observations (battles): the
// values that occurred, in ascending order, with their counts.
class CDistribution {
public:
    struct Entry {
        std::int64_t value;
        std::int64_t count;
    };

    CDistribution() = default;
    // From the values in ascending order, each with a count above 0.
    explicit CDistribution(std::vector<Entry> entries);

    const std::vector<Entry>& Entries() const { return entries_; }
    std::int64_t Total() const { return total_; }
    bool Empty() const { return total_ == 0; }
    std::int64_t Smallest() const { return entries_.front().value; } // not Empty()
    std::int64_t Largest() const { return entries_.back().value; }   // not Empty()
    std::int64_t CountOf(std::int64_t value) const;

    // The sum of the observations: exact while it stays within 64 bits, as it does for
    // ships left and battle lengths (below 2^31 each, at most 2^31 observations).
    std::int64_t Sum() const;
    double Mean() const; // not Empty()
    // The sum of the squared differences of the observations from a value, added per
    // value in ascending order, so that it depends on the counts alone and not on the
    // order of the observations.
    double SquaredDeviations(double from) const;
    // The nearest-rank percentile: the smallest value that at least percent per cent of
    // the observations do not exceed. Always a value that occurred; not Empty().
    std::int64_t Percentile(int percent) const;
    // The standard error of the mean: the sample standard deviation (divided by n - 1)
    // over the square root of n. Needs two observations at least.
    bool HasStandardError() const { return total_ >= 2; }
    double StandardError() const;

    // The observations counted in bins of equal width covering from..to, at most
    // maxBins of them: one bin per value when the span allows it. Observations
    // outside from..to are not counted.
    struct Bin {
        std::int64_t from; // first value of the bin
        std::int64_t to;   // last value of the bin
        std::int64_t count;
    };
    std::vector<Bin> Bins(std::int64_t from, std::int64_t to, int maxBins) const;

private:
    std::vector<Entry> entries_;
    std::int64_t total_ = 0;
};
