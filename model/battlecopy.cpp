/*
 * Duplicates a battle into another that shares no races, groups or designs with it. CopyBattle
 * carries over everything, statistics and selection included; CopyForces runs it and then resets
 * those two.
 */
#include "model/battlecopy.h"

#include <algorithm>
#include <memory>

#include "model/battle.h"

// The two must be different battles, since the target is emptied before the source is read.
void CopyBattle(const CBattle& from, CBattle& to)
{
    to.Clear();
    to.messages = from.messages;
    // Designs come first because each copied group looks up its own design in the target below.
    for (const CShipType& type : from.ShipTypes())
        to.AddShipType(type.name, type.race, type.drive, type.attacks, type.weapons, type.shields,
                       type.cargo);
    for (const auto& race : from.raceTable.races) {
        auto copy = std::make_unique<CRace>();
        copy->name = race->name;
        std::copy(std::begin(race->atWar), std::end(race->atWar), std::begin(copy->atWar));
        copy->survivedBattles = race->survivedBattles;
        for (const auto& group : race->groups) {
            auto groupCopy = std::make_unique<CGroup>(*group);
            // The copied group still points at the source's design; left so, it would dangle once
            // the source is gone.
            groupCopy->type = to.FindShipType(group->type->name, group->type->race);
            copy->groups.push_back(std::move(groupCopy));
        }
        copy->groupCount = static_cast<int>(copy->groups.size());
        to.raceTable.races.push_back(std::move(copy));
    }
    CRaceTable& table = to.raceTable;
    table.raceCount = static_cast<int>(table.races.size());
    table.battleCount = from.raceTable.battleCount;
    table.lengthSum = from.raceTable.lengthSum;
    table.shortestBattle = from.raceTable.shortestBattle;
    table.longestBattle = from.raceTable.longestBattle;
    table.lengthHistory = from.raceTable.lengthHistory;
    to.selectedRace = from.selectedRace;
    to.selectedGroup = from.selectedGroup;
}

void CopyForces(const CBattle& from, CBattle& to)
{
    CopyBattle(from, to);
    to.ClearStatistics();
    to.selectedRace = -1;
    to.selectedGroup = -1;
}
