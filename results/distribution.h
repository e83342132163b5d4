#pragma once

#include <cstdint>
#include <vector>

#include "results/weightedvalues.h"

struct CValueCount {
    std::int64_t value;
    std::int64_t count;
};

// How often each value occurred among a number of observations (battles): the
// values that occurred, in ascending order, with their counts.
class CDistribution : public CWeightedValues<CValueCount, &CValueCount::count> {
public:
    using Entry = CValueCount;

    CDistribution() = default;
    // From the values in ascending order, each with a count above 0.
    explicit CDistribution(std::vector<Entry> entries);

    std::int64_t Total() const { return total_; }
    bool Empty() const { return total_ == 0; }

    double Mean() const; // not Empty()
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
    std::int64_t total_ = 0;
};
