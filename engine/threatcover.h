#pragma once

#include <cstdint>
#include <vector>

// How many live targets cover each of a row of leaves, where a target covers a stretch
// of neighbouring leaves: a stretch is taken away in a few steps, whatever its length,
// and the leaves it leaves uncovered are found one by one.
//
// A segment tree: each node holds what the stretches made of it add to every leaf below
// it, and the least sum from the node down to a leaf. A leaf found uncovered is retired
// (given a count no stretch can take away), so that it is found once.
class CThreatCover {
public:
    CThreatCover() = default;
    // Leaves covered by the counts given.
    explicit CThreatCover(const std::vector<std::int64_t>& counts);

    int Leaves() const { return leaves_; }
    // Adds the amount to every leaf of [first, end).
    void Add(int first, int end, std::int64_t amount);
    // A leaf covered by nothing that is not retired yet, retired now; -1 when there is none.
    int TakeUncovered();
    // What covers the leaf (0 once it is retired).
    std::int64_t Count(int leaf) const;

private:
    void Apply(int node, std::int64_t amount);
    void Raise(int node);

    int leaves_ = 0;
    int size_ = 1; // leaves of the tree: a power of two, the leaves past leaves_ retired
    std::vector<std::int64_t> add_;
    std::vector<std::int64_t> least_;
};
