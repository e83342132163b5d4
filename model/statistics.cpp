#include "model/statistics.h"

#include <algorithm>
#include <cmath>

#include "model/battle.h"
#include "model/shipmath.h"

void RecordBattle(CRaceTable& table, long length)
{
    for (const auto& race : table.races) {
        bool kept = false;
        for (const auto& group : race->groups) {
            const int left = group->left;
            group->sumLeft += static_cast<Counter>(left);
            group->minLeft = std::min(group->minLeft, left);
            group->maxLeft = std::max(group->maxLeft, left);
            group->leftHistory.push_back(static_cast<std::uint32_t>(left));
            kept = kept || left > 0;
        }
        if (kept)
            ++race->survivedBattles;
    }
    table.lengthSum += length;
    table.lengthHistory.push_back(static_cast<std::uint32_t>(length));
    table.shortestBattle = static_cast<int>(std::min<long>(table.shortestBattle, length));
    table.longestBattle = static_cast<int>(std::max<long>(table.longestBattle, length));
    ++table.battleCount;
}

void CBattle::ClearStatistics()
{
    for (const auto& race : raceTable.races) {
        for (const auto& group : race->groups) {
            group->sumLeft = 0;
            group->shotsFired = 0;
            group->kills = 0;
            group->shotsTaken = 0;
            group->shieldsHeld = 0;
            group->minLeft = group->ships;
            group->maxLeft = 0;
            group->leftHistory.clear();
        }
        race->survivedBattles = 0;
    }
    raceTable.battleCount = 0;
    raceTable.lengthSum = 0;
    raceTable.lengthHistory.clear();
    raceTable.shortestBattle = 2000000000;
    raceTable.longestBattle = 0;
}

CGroupResults GroupResults(const CGroup& group, int battleCount)
{
    const double n = battleCount;
    CGroupResults results;
    results.average = static_cast<double>(group.sumLeft) / n;
    const std::size_t recorded = std::min(group.leftHistory.size(), static_cast<std::size_t>(battleCount));
    double sum = 0;
    for (std::size_t b = 0; b < recorded; ++b) {
        const double d = static_cast<double>(group.leftHistory[b]) - results.average;
        sum += d * d;
    }
    results.deviation = std::sqrt(sum / n);
    results.hasHitRate = group.shotsFired > 0;
    if (results.hasHitRate)
        results.hitRate = static_cast<double>(group.kills) * 100.0 / static_cast<double>(group.shotsFired);
    results.hasShieldRate = group.shotsTaken > 0;
    if (results.hasShieldRate)
        results.shieldRate =
            static_cast<double>(group.shieldsHeld) * 100.0 / static_cast<double>(group.shotsTaken);
    results.shotsPerBattle = static_cast<double>(group.shotsFired) / n;
    results.killsPerBattle = static_cast<double>(group.kills) / n;
    return results;
}

CRaceResults RaceResults(const CRace& race, int battleCount)
{
    CRaceResults results;
    for (const auto& group : race.groups) {
        const double mass = EmptyMass(*group->type);
        results.initialShips += group->ships;
        results.initialMass += group->ships * mass;
        if (battleCount > 0) {
            const double average = static_cast<double>(group->sumLeft) / battleCount;
            results.shipsLeft += average;
            results.massLeft += average * mass;
        }
    }
    if (battleCount > 0) {
        results.survival = race.survivedBattles * 100.0 / battleCount;
        results.hasShipsLeftPercent = results.initialShips != 0;
        if (results.hasShipsLeftPercent)
            results.shipsLeftPercent = results.shipsLeft * 100.0 / static_cast<double>(results.initialShips);
        results.hasMassLeftPercent = results.initialMass != 0;
        if (results.hasMassLeftPercent)
            results.massLeftPercent = results.massLeft * 100.0 / results.initialMass;
    }
    return results;
}

double AverageLength(const CRaceTable& table)
{
    return static_cast<double>(table.lengthSum) / table.battleCount;
}
