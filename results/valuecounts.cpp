#include "results/valuecounts.h"

#include <algorithm>

void CValueCounts::AddOutside(std::int64_t value, std::uint64_t count)
{
    if (dense_.empty()) {
        base_ = value;
        dense_.assign(1, count);
        return;
    }
    const std::int64_t low = std::min(base_, value);
    const std::int64_t high = std::max(base_ + static_cast<std::int64_t>(dense_.size()) - 1, value);
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    if (span > kMostDense) {
        sparse_[value] += count;
        return;
    }
    // Grow by at least half again, so that a run of new values costs amortised constant time.
    const std::uint64_t size =
        std::min<std::uint64_t>(kMostDense, std::max<std::uint64_t>(span, dense_.size() + dense_.size() / 2));
    // The room to spare goes the way the values are moving.
    const std::int64_t newBase = value < base_ ? high - static_cast<std::int64_t>(size) + 1 : base_;
    std::vector<std::uint64_t> grown(size, 0);
    std::copy(dense_.begin(), dense_.end(), grown.begin() + (base_ - newBase));
    dense_ = std::move(grown);
    base_ = newBase;
    dense_[static_cast<std::size_t>(value - base_)] += count;
}

void CValueCounts::Merge(const CValueCounts& other)
{
    for (std::size_t i = 0; i < other.dense_.size(); ++i)
        if (other.dense_[i] != 0) {
            const std::int64_t value = other.base_ + static_cast<std::int64_t>(i);
            const std::uint64_t offset = static_cast<std::uint64_t>(value - base_);
            if (value >= base_ && offset < dense_.size())
                dense_[offset] += other.dense_[i];
            else
                AddOutside(value, other.dense_[i]);
        }
    for (const auto& [value, count] : other.sparse_) {
        const std::uint64_t offset = static_cast<std::uint64_t>(value - base_);
        if (value >= base_ && offset < dense_.size())
            dense_[offset] += count;
        else
            AddOutside(value, count);
    }
}

void CValueCounts::Clear()
{
    std::fill(dense_.begin(), dense_.end(), 0);
    sparse_.clear();
}

CDistribution CValueCounts::Distribution() const
{
    std::vector<CDistribution::Entry> entries;
    auto sparse = sparse_.begin();
    const auto takeSparseBelow = [&](std::int64_t limit, bool all) {
        for (; sparse != sparse_.end() && (all || sparse->first < limit); ++sparse)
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
