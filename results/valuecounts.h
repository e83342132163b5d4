#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "results/distribution.h"

// How many battles ended with each value (ships left, a battle's length): memory
// grows with the values seen, never with the battles. Values near the ones seen are
// counted in one dense window, so that adding one is an increment; a value that would
// stretch the window too far is counted on its own.
class CValueCounts {
public:
    void Add(std::int64_t value)
    {
        const std::uint64_t offset = static_cast<std::uint64_t>(value - base_);
        if (value >= base_ && offset < dense_.size())
            ++dense_[offset];
        else
            AddOutside(value, 1);
    }
    // Counts the value that many times more.
    void Add(std::int64_t value, std::uint64_t count)
    {
        const std::uint64_t offset = static_cast<std::uint64_t>(value - base_);
        if (value >= base_ && offset < dense_.size())
            dense_[offset] += count;
        else
            AddOutside(value, count);
    }
    // Adds the counts of other to these: all of them, or none when memory runs out.
    void Merge(const CValueCounts& other);
    // Makes the counters that a Merge of other needs, at zero, so that the Merge then
    // allocates nothing and cannot fail: statistics that merge many counts make room
    // in all of them first, and a merge is done whole or not at all.
    void MakeRoomFor(const CValueCounts& other);
    void Clear();

    // Every value counted, with its count, in ascending order.
    CDistribution Distribution() const;
    std::uint64_t Total() const;
    // The values this holds a count for: what its memory grows with.
    std::size_t StoredValues() const { return dense_.size() + sparse_.size(); }

    // The widest the dense window grows: 8 MiB of counts.
    static constexpr std::uint64_t kMostDense = std::uint64_t{1} << 20;

private:
    void AddOutside(std::int64_t value, std::uint64_t count) { Counter(value) += count; }
    // The count of the value, made at zero when it has none.
    std::uint64_t& Counter(std::int64_t value);
    // Calls visit with every value that has a count, and its count.
    template <class Visit> void ForEachCount(Visit visit) const;

    std::int64_t base_ = 0;                        // the value of dense_[0]
    std::vector<std::uint64_t> dense_;             // counts of base_, base_ + 1, ...
    std::map<std::int64_t, std::uint64_t> sparse_; // values beyond the window
};
