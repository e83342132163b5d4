/*
 * Turns raw battle counters into averages, rates and percentages, from the whole down to each race
 * and each group. StatisticsFigures walks the races, RaceFigures the groups of a race, and
 * GroupFigures divides the sums of one group. The sizes decide how many races and groups are read,
 * so the statistics must hold at least as many, in the same order. Each division is guarded by a
 * count or a sum that is not 0, and a figure without one keeps its default.
 */
#include "results/figures.h"

#include "results/statistics.h"

namespace {

CGroupFigures GroupFigures(const CGroupStatistics& statistics)
{
    CGroupFigures figures;
    figures.left = statistics.left;
    figures.battles = statistics.battles;
    figures.fought = statistics.battles > 0;
    figures.shipsLeft = statistics.leftCounts.Distribution();
    // The ships left and their distribution are set even without a battle; everything below
    // divides by the battles or describes them.
    if (!figures.fought)
        return figures;
    const double n = static_cast<double>(statistics.battles);
    figures.average = static_cast<double>(statistics.sumLeft) / n;
    // The sum of the ships left fits one counter, so the other half of the wide count is 0. Both
    // sums go in whole, because a variance taken from rounded averages would lose digits.
    figures.deviation =
        ExactDeviation(statistics.battles, CWideCount{statistics.sumLeft, 0}, statistics.sumSquares);
    figures.minLeft = statistics.minLeft;
    figures.maxLeft = statistics.maxLeft;
    figures.hasHitRate = statistics.shotsFired > 0;
    if (figures.hasHitRate)
        figures.hitRate =
            static_cast<double>(statistics.kills) * 100.0 / static_cast<double>(statistics.shotsFired);
    figures.hasShieldRate = statistics.shotsTaken > 0;
    if (figures.hasShieldRate)
        figures.shieldRate =
            static_cast<double>(statistics.shieldsHeld) * 100.0 / static_cast<double>(statistics.shotsTaken);
    figures.shotsPerBattle = static_cast<double>(statistics.shotsFired) / n;
    figures.killsPerBattle = static_cast<double>(statistics.kills) / n;
    return figures;
}

CRaceFigures RaceFigures(const std::vector<CGroupSize>& sizes, const CRaceStatistics& statistics)
{
    CRaceFigures figures;
    figures.battles = statistics.battles;
    figures.survivedBattles = statistics.survivedBattles;
    figures.fought = statistics.battles > 0;
    figures.shipsKept = statistics.keptCounts.Distribution();
    figures.groups.reserve(sizes.size());
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        // The reference stays valid for this pass only because nothing is added to groups until
        // the next one.
        const CGroupFigures& groupFigures = figures.groups.emplace_back(GroupFigures(statistics.groups[g]));
        const double mass = sizes[g].emptyMass;
        figures.initialShips += sizes[g].ships;
        figures.initialMass += static_cast<double>(sizes[g].ships) * mass;
        // The averages may cover different numbers of battles, as each group has its own count. A
        // group that has not fought adds to the initial ships and mass but not to what is left: 10
        // ships averaging 4 beside 10 that have not fought give 4 of 20, or 20 per cent.
        if (groupFigures.fought) {
            figures.shipsLeft += groupFigures.average;
            figures.massLeft += groupFigures.average * mass;
        }
    }
    if (!figures.fought)
        return figures;
    figures.survivalPercent = static_cast<double>(statistics.survivedBattles) * 100.0 / statistics.battles;
    figures.survival.survived = statistics.survivedBattles;
    figures.survival.battles = statistics.battles;
    figures.survival.probability =
        static_cast<double>(statistics.survivedBattles) / static_cast<double>(statistics.battles);
    figures.survival.interval = WilsonInterval(statistics.survivedBattles, statistics.battles);
    figures.hasShipsLeftPercent = figures.initialShips != 0;
    if (figures.hasShipsLeftPercent)
        figures.shipsLeftPercent = figures.shipsLeft * 100.0 / static_cast<double>(figures.initialShips);
    // Tested apart from the ships, since ships with an empty mass of 0 give a race ships but no
    // mass to divide by.
    figures.hasMassLeftPercent = figures.initialMass != 0;
    if (figures.hasMassLeftPercent)
        figures.massLeftPercent = figures.massLeft * 100.0 / figures.initialMass;
    return figures;
}

} // namespace

CBattleFigures StatisticsFigures(const CBattleStatistics& statistics,
                                 const std::vector<std::vector<CGroupSize>>& sizes)
{
    CBattleFigures figures;
    figures.battles = statistics.battleCount;
    figures.fought = statistics.battleCount > 0;
    figures.lengths = statistics.lengthCounts.Distribution();
    if (figures.fought) {
        figures.averageLength =
            static_cast<double>(statistics.lengthSum) / static_cast<double>(statistics.battleCount);
        figures.shortestBattle = statistics.shortestBattle;
        figures.longestBattle = statistics.longestBattle;
    }
    figures.races.reserve(sizes.size());
    for (std::size_t r = 0; r < sizes.size(); ++r)
        figures.races.push_back(RaceFigures(sizes[r], statistics.races[r]));
    return figures;
}
