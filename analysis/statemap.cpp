#include "analysis/statemap.h"

#include <algorithm>

std::uint64_t CStateMap::Hash(const Count* state) const
{
    std::uint64_t hash = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < width_; ++i)
        hash = (hash ^ state[i]) * 0xff51afd7ed558ccdull;
    // The products carry a count's bits upwards only: the high half is folded back
    // down, so that the low bits that pick a slot depend on every count.
    hash ^= hash >> 32;
    hash *= 0xc4ceb9fe1a85ec53ull;
    return hash ^ (hash >> 29);
}

bool CStateMap::Same(std::size_t i, const Count* state) const
{
    const Count* held = State(i);
    for (int k = 0; k < width_; ++k)
        if (held[k] != state[k])
            return false;
    return true;
}

bool CStateMap::Add(const Count* state, double mass)
{
    // At most half the index is in use, so a probe ends soon.
    if (2 * (masses_.size() + 1) > index_.size())
        Grow();
    const std::size_t mask = index_.size() - 1;
    const std::uint64_t hash = Hash(state);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const CSlot slot = index_[at];
        if (slot.entry == 0) {
            index_[at] = {static_cast<std::uint32_t>(masses_.size() + 1), tag};
            states_.insert(states_.end(), state, state + width_);
            masses_.push_back(mass);
            return true;
        }
        // The tag spares looking at the states of most slots that hold another.
        if (slot.tag == tag && Same(slot.entry - 1, state)) {
            masses_[slot.entry - 1] += mass;
            return false;
        }
    }
}

void CStateMap::Grow()
{
    std::vector<CSlot> index(index_.empty() ? 16 : index_.size() * 2, CSlot{0, 0});
    const std::size_t mask = index.size() - 1;
    for (std::size_t i = 0; i < masses_.size(); ++i) {
        const std::uint64_t hash = Hash(State(i));
        std::size_t at = hash & mask;
        while (index[at].entry != 0)
            at = (at + 1) & mask;
        index[at] = {static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(hash >> 32)};
    }
    index_.swap(index);
}

void CStateMap::Release()
{
    std::vector<Count>().swap(states_);
    std::vector<double>().swap(masses_);
    std::vector<CSlot>().swap(index_);
}

void CStateMap::Clear()
{
    states_.clear();
    masses_.clear();
    std::fill(index_.begin(), index_.end(), CSlot{0, 0});
}

std::size_t BytesPerState(int width)
{
    // Arrays grow to twice their need at worst, and the index holds two slots a state.
    return 2 * (static_cast<std::size_t>(width) * sizeof(CStateMap::Count) + sizeof(double)) +
           4 * sizeof(std::uint64_t);
}
