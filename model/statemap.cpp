/*
 * Collects distinct states of width_ counts, each with the sum of the masses added for it. States
 * and masses lie in two parallel arrays in order of arrival, and index_ is an open-addressing hash
 * table over them. An index entry is the state's position plus 1, so 0 marks a free slot.
 */
#include "model/statemap.h"

#include <algorithm>
#include <cstring>

std::size_t CStateMap::Bytes() const
{
    return states_.capacity() * sizeof(Count) + masses_.capacity() * sizeof(double) +
           index_.capacity() * sizeof(std::uint32_t);
}

std::uint64_t CStateMap::Hash(const Count* state) const
{
    std::uint64_t hash = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < width_; ++i)
        hash = (hash ^ state[i]) * 0xff51afd7ed558ccdull;
    // The mask keeps the low bits of the hash, so the high ones are folded into them.
    return hash ^ (hash >> 29);
}

bool CStateMap::Same(std::size_t i, const Count* state) const
{
    return std::memcmp(State(i), state, static_cast<std::size_t>(width_) * sizeof(Count)) == 0;
}

// Returns true for a new state, false when the mass joined an existing one. The state must not
// point into this map's own array, which the insert may move.
bool CStateMap::Add(const Count* state, double mass)
{
    // At most half the index is in use, so a probe ends soon.
    if (2 * (masses_.size() + 1) > index_.size())
        Grow();
    const std::size_t mask = index_.size() - 1;
    for (std::size_t at = Hash(state) & mask;; at = (at + 1) & mask) {
        const std::uint32_t entry = index_[at];
        if (entry == 0) {
            index_[at] = static_cast<std::uint32_t>(masses_.size() + 1);
            states_.insert(states_.end(), state, state + width_);
            masses_.push_back(mass);
            return true;
        }
        if (Same(entry - 1, state)) {
            masses_[entry - 1] += mass;
            return false;
        }
    }
}

// Sizes stay powers of two, as the mask requires: the ninth state makes 2 × 9 > 16 and doubles 16
// slots to 32. Stored states are distinct, so rehashing only looks for free slots.
void CStateMap::Grow()
{
    std::vector<std::uint32_t> index(index_.empty() ? 16 : index_.size() * 2, 0);
    const std::size_t mask = index.size() - 1;
    for (std::size_t i = 0; i < masses_.size(); ++i) {
        std::size_t at = Hash(State(i)) & mask;
        while (index[at] != 0)
            at = (at + 1) & mask;
        index[at] = static_cast<std::uint32_t>(i + 1);
    }
    index_.swap(index);
}

void CStateMap::Release()
{
    std::vector<Count>().swap(states_);
    std::vector<double>().swap(masses_);
    std::vector<std::uint32_t>().swap(index_);
}

// Keeps the memory for refilling, where Release gives it back.
void CStateMap::Clear()
{
    states_.clear();
    masses_.clear();
    std::fill(index_.begin(), index_.end(), 0);
}

std::size_t BytesPerState(int width)
{
    // Arrays grow to twice their need at worst, and the index holds two slots a state.
    return 2 * (static_cast<std::size_t>(width) * sizeof(CStateMap::Count) + sizeof(double)) +
           4 * sizeof(std::uint32_t);
}
