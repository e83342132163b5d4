#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Probability mass by state, where a state is a fixed number of small counts (ships
// left, ships not fired yet). Mass added to a state already held merges with it. The
// states are kept in the order they were first added, in flat arrays, so that a map of
// millions of states costs its counts and a double each, and a few bytes of index.
class CStateMap {
public:
    using Count = std::uint16_t;

    explicit CStateMap(int width = 0) : width_(width) {}

    int Width() const { return width_; }
    std::size_t Size() const { return masses_.size(); }
    bool Empty() const { return masses_.empty(); }
    const Count* State(std::size_t i) const { return &states_[i * static_cast<std::size_t>(width_)]; }
    double Mass(std::size_t i) const { return masses_[i]; }

    // Adds mass to the state; true when the state was not held yet.
    bool Add(const Count* state, double mass);
    // Forgets every state and gives the memory back.
    void Release();
    // Forgets every state and keeps the memory for the next.
    void Clear();

private:
    std::uint64_t Hash(const Count* state) const;
    bool Same(std::size_t i, const Count* state) const;
    void Grow();

    int width_;
    std::vector<Count> states_;
    std::vector<double> masses_;
    // By hash: entry + 1 (0 for none) and the high half of the entry's hash; a power of
    // two long.
    struct CSlot {
        std::uint32_t entry;
        std::uint32_t tag;
    };
    std::vector<CSlot> index_;
};

// The bytes a state of the width costs in a map, allowing for the growth of its arrays.
std::size_t BytesPerState(int width);
