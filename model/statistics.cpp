/*
 * Gathers the outcome of each battle into running sums and histories, and derives the displayed
 * figures from them on demand. RecordBattle adds a battle once it is over, ClearStatistics starts
 * a new series, and GroupResults and RaceResults only read. Both of these have a form that takes
 * the model's objects and passes plain sums to a second form, which does the arithmetic. The shot,
 * kill and shield counters are cleared and read here, but RecordBattle does not add to them.
 */
#include "model/statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/battle.h"
#include "model/figures.h"
#include "model/shipmath.h"

// Must run once per battle, while each group's left still holds that battle's survivors. All the
// counts here, battleCount included, have to advance together, since the averages divide one by
// the other.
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
            // One group with a survivor is enough, and the race still counts once for the battle,
            // however many groups kept ships.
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
            // The minimum starts at the full strength, as from 0 it could never rise. With 10
            // ships and 7 left after the first battle, min(10, 7) and max(0, 7) both give 7.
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

CGroupTotals GroupTotals(const CGroup& group)
{
    return {group.sumLeft, group.shotsFired, group.kills, group.shotsTaken, group.shieldsHeld};
}

CGroupResults GroupResults(const CGroup& group, int battleCount)
{
    return GroupResults(GroupTotals(group), ShipsLeftDistribution(group, battleCount), battleCount);
}

// The rates are percentages of shots over the whole series, not averages of the battles' rates: 30
// kills from 120 shots give 25. With no shots the flag stays false and the rate 0, so callers must
// test the flag.
CGroupResults GroupResults(const CGroupTotals& totals, const CDistribution& shipsLeft, int battleCount)
{
    const double n = battleCount;
    CGroupResults results;
    results.average = static_cast<double>(totals.sumLeft) / n;
    results.deviation = std::sqrt(shipsLeft.SquaredDeviations(results.average) / n);
    results.hasHitRate = totals.shotsFired > 0;
    if (results.hasHitRate)
        results.hitRate = static_cast<double>(totals.kills) * 100.0 / static_cast<double>(totals.shotsFired);
    results.hasShieldRate = totals.shotsTaken > 0;
    if (results.hasShieldRate)
        results.shieldRate =
            static_cast<double>(totals.shieldsHeld) * 100.0 / static_cast<double>(totals.shotsTaken);
    results.shotsPerBattle = static_cast<double>(totals.shotsFired) / n;
    results.killsPerBattle = static_cast<double>(totals.kills) / n;
    return results;
}

CRaceResults RaceResults(const CRace& race, int battleCount)
{
    std::vector<CRaceShare> shares;
    shares.reserve(race.groups.size());
    for (const auto& group : race.groups)
        shares.push_back({group->ships, EmptyMass(*group->type), group->sumLeft});
    return RaceResults(shares, race.survivedBattles, battleCount);
}

// Ships and mass can give different percentages. Take N = 5 and two groups of 10 ships, of mass 5
// and 20, with sumLeft 30 and 10: the averages 6 and 2 make 8 of 20 ships, 40 %, but 30 + 40 = 70
// of 250 mass, 28 %.
CRaceResults RaceResults(std::span<const CRaceShare> groups, std::int64_t survivedBattles, int battleCount)
{
    CRaceResults results;
    for (const CRaceShare& group : groups) {
        results.initialShips += group.ships;
        results.initialMass += static_cast<double>(group.ships) * group.emptyMass;
        if (battleCount > 0) {
            const double average = static_cast<double>(group.sumLeft) / battleCount;
            results.shipsLeft += average;
            results.massLeft += average * group.emptyMass;
        }
    }
    if (battleCount > 0) {
        results.survival = static_cast<double>(survivedBattles) * 100.0 / battleCount;
        results.hasShipsLeftPercent = results.initialShips != 0;
        if (results.hasShipsLeftPercent)
            results.shipsLeftPercent = results.shipsLeft * 100.0 / static_cast<double>(results.initialShips);
        // Tested apart from the ships, because ships without mass would leave this divisor at 0.
        results.hasMassLeftPercent = results.initialMass != 0;
        if (results.hasMassLeftPercent)
            results.massLeftPercent = results.massLeft * 100.0 / results.initialMass;
    }
    return results;
}

double AverageLength(const CRaceTable& table)
{
    return AverageLength(table.lengthSum, table.battleCount);
}

double AverageLength(std::int64_t lengthSum, int battleCount)
{
    // The cast keeps the fraction: a sum of 7 over 2 battles is 3.5, not 3.
    return static_cast<double>(lengthSum) / battleCount;
}
