#include "engine/threatcover.h"

#include <algorithm>

namespace {

// A retired leaf's count: beyond any number of live targets, and far from overflowing.
constexpr std::int64_t kRetired = std::int64_t{1} << 62;

} // namespace

CThreatCover::CThreatCover(const std::vector<std::int64_t>& counts) : leaves_(static_cast<int>(counts.size()))
{
    while (size_ < leaves_)
        size_ *= 2;
    add_.assign(2 * static_cast<std::size_t>(size_), 0);
    least_.assign(2 * static_cast<std::size_t>(size_), 0);
    for (int leaf = 0; leaf < size_; ++leaf) {
        add_[size_ + leaf] = leaf < leaves_ ? counts[leaf] : kRetired;
        least_[size_ + leaf] = add_[size_ + leaf];
    }
    for (int node = size_ - 1; node >= 1; --node)
        least_[node] = std::min(least_[2 * node], least_[2 * node + 1]);
}

void CThreatCover::Apply(int node, std::int64_t amount)
{
    add_[node] += amount;
    least_[node] += amount;
}

// Works the least sums out again from the node's parent up to the root.
void CThreatCover::Raise(int node)
{
    for (node /= 2; node >= 1; node /= 2)
        least_[node] = add_[node] + std::min(least_[2 * node], least_[2 * node + 1]);
}

void CThreatCover::Add(int first, int end, std::int64_t amount)
{
    if (first >= end)
        return;
    int low = first + size_;
    int high = end + size_;
    while (low < high) {
        if ((low & 1) != 0)
            Apply(low++, amount);
        if ((high & 1) != 0)
            Apply(--high, amount);
        low /= 2;
        high /= 2;
    }
    Raise(first + size_);
    Raise(end - 1 + size_);
}

int CThreatCover::TakeUncovered()
{
    if (least_.empty() || least_[1] != 0)
        return -1;
    // Down the child whose least sum, with what the nodes above add, is 0.
    int node = 1;
    while (node < size_) {
        const std::int64_t below = least_[node] - add_[node];
        node = least_[2 * node] == below ? 2 * node : 2 * node + 1;
    }
    Apply(node, kRetired);
    Raise(node);
    return node - size_;
}

std::int64_t CThreatCover::Count(int leaf) const
{
    std::int64_t count = 0;
    for (int node = leaf + size_; node >= 1; node /= 2)
        count += add_[node];
    return count >= kRetired ? count - kRetired : count;
}
