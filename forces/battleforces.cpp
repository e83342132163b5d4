/*
 * Deep-copies a battle's forces: designs first, then races and their groups, with each group's
 * design looked up again among the new designs.
 */
#include "forces/battleforces.h"

#include <algorithm>
#include <iterator>
#include <memory>

CBattleForces::CBattleForces(const CBattleForces& from)
{
    for (const CShipType& type : from.shipTypes)
        shipTypes.Add(type.race + type.name, std::make_unique<CShipType>(type.Get()));
    for (const auto& race : from.raceTable.races) {
        auto copy = std::make_unique<CRace>();
        copy->name = race->name;
        std::copy(std::begin(race->atWar), std::end(race->atWar), std::begin(copy->atWar));
        for (const auto& group : race->groups) {
            auto groupCopy = std::make_unique<CGroup>(*group);
            // The member-wise copy still points to the source's design, which would dangle once
            // the source is gone; the same race-plus-name key used above finds this copy's own.
            groupCopy->type = shipTypes.Find(group->type->race + group->type->name);
            copy->groups.push_back(std::move(groupCopy));
        }
        copy->groupCount = static_cast<int>(copy->groups.size());
        raceTable.races.push_back(std::move(copy));
    }
    raceTable.raceCount = static_cast<int>(raceTable.races.size());
}

CBattleForces& CBattleForces::operator=(const CBattleForces& from)
{
    // The temporary selects the move assignment, so this doesn't call itself, and a copy that
    // throws leaves the old forces untouched.
    if (&from != this)
        *this = CBattleForces(from);
    return *this;
}
