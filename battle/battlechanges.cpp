/*
 * Keeps an ordered list of changes and runs the Exchange of each over a battle's forces and
 * statistics, one way to take them back and the other to make them again.
 */
#include "battle/battlechanges.h"

#include <algorithm>
#include <iterator>
#include <utility>

CBattleChanges::CBattleChanges() = default;
CBattleChanges::~CBattleChanges() = default;
CBattleChanges::CBattleChanges(CBattleChanges&&) noexcept = default;
CBattleChanges& CBattleChanges::operator=(CBattleChanges&&) noexcept = default;

void CBattleChanges::Add(std::unique_ptr<CChange> change)
{
    changes_.push_back(std::move(change));
}

void CBattleChanges::Append(CBattleChanges&& later)
{
    changes_.insert(changes_.end(), std::make_move_iterator(later.changes_.begin()),
                    std::make_move_iterator(later.changes_.end()));
    // The moves leave null pointers behind, which an Exchange on later would dereference.
    later.changes_.clear();
}

bool CBattleChanges::Exchange(CBattleForces& forces, CBattleStatistics& statistics, Direction direction)
{
    bool ofForces = false;
    const auto exchange = [&](CChange& change) {
        change.Exchange(forces, statistics);
        ofForces = ofForces || change.OfForces();
    };
    // A change's indices hold for the battle as it stood then: if group 3 was added and then group
    // 4, group 4 has to leave first.
    if (direction == Direction::Backward)
        std::for_each(changes_.rbegin(), changes_.rend(), [&](const auto& change) { exchange(*change); });
    else
        std::for_each(changes_.begin(), changes_.end(), [&](const auto& change) { exchange(*change); });
    return ofForces;
}
