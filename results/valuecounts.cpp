/*
 * Counts how often each value occurs, in a dense window for values close together and a sparse
 * table for those too far off. Counter finds or makes the place of a value, and merging goes
 * through it, so the window can grow on the way. MakeRoomFor does the allocating ahead of the
 * additions. Distribution joins both stores into one ascending list.
 */
#include "results/valuecounts.h"

#include <algorithm>

std::uint64_t& CValueCounts::Counter(std::int64_t value)
{
    // Only meaningful from base_ upwards, hence the test of value beside that of the size.
    const std::uint64_t offset = static_cast<std::uint64_t>(value - base_);
    if (value >= base_ && offset < dense_.size())
        return dense_[offset];
    if (const auto counted = sparse_.find(value); counted != sparse_.end())
        return counted->second;
    if (dense_.empty()) {
        base_ = value;
        dense_.assign(1, 0);
        return dense_[0];
    }
    const std::int64_t low = std::min(base_, value);
    const std::int64_t high = std::max(base_ + static_cast<std::int64_t>(dense_.size()) - 1, value);
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    // A value counted on its own stays beyond the window: the window only grows towards
    // values within its widest reach.
    if (span > kMostDense)
        return sparse_[value];
    // Grow by at least half again, so that a run of new values costs amortised constant time.
    const std::uint64_t size =
        std::min<std::uint64_t>(kMostDense, std::max<std::uint64_t>(span, dense_.size() + dense_.size() / 2));
    // The room to spare goes the way the values are moving.
    const std::int64_t newBase = value < base_ ? high - static_cast<std::int64_t>(size) + 1 : base_;
    // A window 10..13 asked for 8 spans 6 and grows to max(6, 4 + 2) = 6 from base 8, with the old
    // counts copied from index 2. The members change only after the allocation has succeeded.
    // Growing invalidates references returned earlier.
    std::vector<std::uint64_t> grown(size, 0);
    std::copy(dense_.begin(), dense_.end(), grown.begin() + (base_ - newBase));
    dense_ = std::move(grown);
    base_ = newBase;
    return dense_[static_cast<std::size_t>(value - base_)];
}

template <class Visit> void CValueCounts::ForEachCount(Visit visit) const
{
    // The window comes first and the sparse values after it, even those below it, so the visits
    // are not in ascending order.
    for (std::size_t i = 0; i < dense_.size(); ++i)
        if (dense_[i] != 0)
            visit(base_ + static_cast<std::int64_t>(i), dense_[i]);
    for (const auto& [value, count] : sparse_)
        if (count != 0)
            visit(value, count);
}

void CValueCounts::MakeRoomFor(const CValueCounts& other)
{
    // Looking a value up creates its counter at 0; nothing is added.
    other.ForEachCount([this](std::int64_t value, std::uint64_t) { Counter(value); });
}

void CValueCounts::Merge(const CValueCounts& other)
{
    MakeRoomFor(other);
    other.ForEachCount([this](std::int64_t value, std::uint64_t count) { Counter(value) += count; });
}

void CValueCounts::Clear()
{
    // The window keeps its size and base, so the same values counted again need no new room there.
    std::fill(dense_.begin(), dense_.end(), 0);
    sparse_.clear();
}

CDistribution CValueCounts::Distribution() const
{
    std::vector<CDistribution::Entry> entries;
    auto sparse = sparse_.begin();
    // Takes the sparse values below limit and remembers where it stopped, which needs sparse_ to
    // iterate in ascending order. With all set, limit is ignored and the rest is taken.
    const auto takeSparseBelow = [&](std::int64_t limit, bool all) {
        for (; sparse != sparse_.end() && (all || sparse->first < limit); ++sparse)
            if (sparse->second != 0) // a counter made for a merge that ran out of memory
                entries.push_back({sparse->first, static_cast<std::int64_t>(sparse->second)});
    };
    for (std::size_t i = 0; i < dense_.size(); ++i) {
        if (dense_[i] == 0)
            continue;
        const std::int64_t value = base_ + static_cast<std::int64_t>(i);
        takeSparseBelow(value, false);
        entries.push_back({value, static_cast<std::int64_t>(dense_[i])});
    }
    takeSparseBelow(0, true);
    return CDistribution(std::move(entries));
}

std::uint64_t CValueCounts::Total() const
{
    std::uint64_t total = 0;
    for (const std::uint64_t count : dense_)
        total += count;
    for (const auto& entry : sparse_)
        total += entry.second;
    return total;
}
