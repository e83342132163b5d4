#include "forces/shiptype.h"

#include <utility>

const CShipType* CShipTypeMap::Find(const std::string& key) const
{
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : types_[found->second].get();
}

CShipType* CShipTypeMap::Find(const std::string& key)
{
    // The designs are the map's own: only a const map hands them out const.
    return const_cast<CShipType*>(std::as_const(*this).Find(key));
}

void CShipTypeMap::Add(const std::string& key, std::unique_ptr<CShipType> type)
{
    index_.emplace(key, types_.size());
    keys_.push_back(key);
    types_.push_back(std::move(type));
}

void CShipTypeMap::DeleteRace(const std::string& race)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < types_.size(); ++i) {
        if (types_[i]->race == race)
            continue;
        // Never onto itself: a string moved onto itself is left empty, and so would its key be.
        if (kept != i) {
            types_[kept] = std::move(types_[i]);
            keys_[kept] = std::move(keys_[i]);
        }
        ++kept;
    }
    types_.resize(kept);
    keys_.resize(kept);
    index_.clear();
    for (std::size_t i = 0; i < kept; ++i)
        index_.emplace(keys_[i], i);
}

void CShipTypeMap::Clear()
{
    types_.clear();
    keys_.clear();
    index_.clear();
}
