#pragma once

#include <cstdint>
#include <vector>

#include "results/distribution.h"
#include "results/interval.h"

class CBattleStatistics;

// Everything shown of the battles fought since the last Clear Statistics, worked out
// at once from the battle's statistics: the battle file's figures, the panes, the
// reports, the Distribution window and the sweep points all read one snapshot.
//
// A group is described over the battles it fought since its statistics started (it
// was created or edited after some battles, or they were cleared); a race over the
// battles fought since it was added. A figure whose count of battles is 0 is not
// available (its has... flag or fought is false).

// The probability that a race keeps at least one ship, with its interval.
struct CSurvival {
    std::int64_t survived = 0;
    std::int64_t battles = 0;
    double probability = 0;
    CInterval interval;
};

struct CGroupFigures {
    int left = 0;             // L: ships left after the last battle
    std::int64_t battles = 0; // the battles it is described over
    bool fought = false;      // battles > 0; the rest only then
    double average = 0;       // Av
    double deviation = 0;     // Sd: population standard deviation of the ships left, correctly rounded
    int minLeft = 0;
    int maxLeft = 0;
    bool hasHitRate = false;
    double hitRate = 0; // kills × 100 / shots fired, when it fired
    bool hasShieldRate = false;
    double shieldRate = 0; // shields held × 100 / shots taken, when it was shot at
    double shotsPerBattle = 0;
    double killsPerBattle = 0;
    CDistribution shipsLeft; // the battles that left each number of ships
};

struct CRaceFigures {
    std::int64_t battles = 0;
    std::int64_t survivedBattles = 0;
    bool fought = false;              // battles > 0; the survival and the left figures only then
    CSurvival survival;               // its probability × 100 is the battle file's percentage
    double survivalPercent = 0;       // survivedBattles × 100 / battles
    std::int64_t initialShips = 0;    // sum of ships
    double initialMass = 0;           // sum of ships × empty mass
    double shipsLeft = 0;             // sum of the averages of its groups that fought
    double massLeft = 0;              // sum of average × empty mass
    bool hasShipsLeftPercent = false; // false when the race brought no ships
    double shipsLeftPercent = 0;
    bool hasMassLeftPercent = false; // false when the race brought no mass
    double massLeftPercent = 0;
    CDistribution shipsKept; // the battles in which it kept each number of ships
    std::vector<CGroupFigures> groups;
};

struct CBattleFigures {
    std::int64_t battles = 0; // N
    bool fought = false;      // N > 0; the lengths only then
    double averageLength = 0; // rounds fought plus 1
    long shortestBattle = 0;
    long longestBattle = 0;
    CDistribution lengths;
    std::vector<CRaceFigures> races; // in the order of the forces
};

// What a group of the forces brings to its race's figures.
struct CGroupSize {
    std::int64_t ships = 0;
    double emptyMass = 0; // of one ship
};
// The figures of statistics of forces whose groups, race by race, are of these sizes:
// what BattleFigures (battle/battle.h) gives, for statistics that came from elsewhere than a battle.
CBattleFigures StatisticsFigures(const CBattleStatistics& statistics,
                                 const std::vector<std::vector<CGroupSize>>& sizes);
