/*
 * Keeps ship designs in insertion order with lookup by key: types_ and keys_ run in parallel, and
 * index_ gives a key's position in both. Every change has to leave the three in step, so whatever
 * shifts positions ends in Reindex. Designs are held by unique_ptr and only the pointers move, so
 * a design keeps its address while it is out of the map. PutBack relies on the map being as the
 * take left it, because the recorded places count from that order.
 */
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
    // The size is read before types_ grows, so it is the new design's position. emplace leaves an
    // existing entry alone, which is why the key must not be present yet.
    index_.emplace(key, types_.size());
    keys_.push_back(key);
    types_.push_back(std::move(type));
}

template <class Taken> CTakenShipTypes CShipTypeMap::TakeIf(Taken taken)
{
    CTakenShipTypes out;
    // Next free place for a design that stays. With five designs of which 1 and 3 are taken,
    // places becomes {1, 3}, designs 2 and 4 move to 1 and 2, and kept ends at 3.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < types_.size(); ++i) {
        if (taken(*types_[i], keys_[i])) {
            out.places.push_back(i);
            out.keys.push_back(std::move(keys_[i]));
            out.types.push_back(std::move(types_[i]));
            continue;
        }
        // Never onto itself: a string moved onto itself is left empty, and so would its key be.
        if (kept != i) {
            types_[kept] = std::move(types_[i]);
            keys_[kept] = std::move(keys_[i]);
        }
        ++kept;
    }
    // Cuts off the tail, which holds only moved-from entries by now.
    types_.resize(kept);
    keys_.resize(kept);
    Reindex();
    return out;
}

CTakenShipTypes CShipTypeMap::TakeRace(const std::string& race)
{
    return TakeIf([&race](const CShipType& type, const std::string&) { return type.race == race; });
}

CTakenShipTypes CShipTypeMap::Take(const std::string& key)
{
    const auto found = index_.find(key);
    if (found == index_.end())
        return {};
    // The design added last, as a new design taken back is, leaves the others in place.
    if (found->second + 1 == types_.size()) {
        CTakenShipTypes out;
        out.places.push_back(found->second);
        out.keys.push_back(std::move(keys_.back()));
        out.types.push_back(std::move(types_.back()));
        // The position was copied out above, since erasing invalidates found.
        index_.erase(found);
        keys_.pop_back();
        types_.pop_back();
        return out;
    }
    return TakeIf([&key](const CShipType&, const std::string& at) { return at == key; });
}

void CShipTypeMap::PutBack(CTakenShipTypes& taken)
{
    const std::size_t total = types_.size() + taken.types.size();
    if (!taken.empty() && taken.places.front() == types_.size()) {
        // After every design there is: the places are the ones that follow.
        for (std::size_t k = 0; k < taken.types.size(); ++k)
            Add(taken.keys[k], std::move(taken.types[k]));
    } else {
        std::vector<std::unique_ptr<CShipType>> types;
        std::vector<std::string> keys;
        types.reserve(total);
        keys.reserve(total);
        std::size_t kept = 0;
        std::size_t next = 0;
        for (std::size_t place = 0; place < total; ++place) {
            // Merges two ordered runs. With three designs kept and places {1, 3}, places 0 to 4
            // are filled from kept, taken, kept, taken, kept. Places must rise and lie below
            // total, or kept would run past the end of types_.
            const bool back = next < taken.places.size() && taken.places[next] == place;
            types.push_back(std::move(back ? taken.types[next] : types_[kept]));
            keys.push_back(std::move(back ? taken.keys[next] : keys_[kept]));
            ++(back ? next : kept);
        }
        types_ = std::move(types);
        keys_ = std::move(keys);
        Reindex();
    }
    // The pointers have been moved out, so the emptied entries must not stay behind as designs.
    taken = CTakenShipTypes();
}

void CShipTypeMap::Reindex()
{
    index_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i)
        index_.emplace(keys_[i], i);
}

void CShipTypeMap::Clear()
{
    types_.clear();
    keys_.clear();
    index_.clear();
}
