#pragma once

#include <cstdint>
#include <span>

#include "model/group.h"

class CDistribution;
struct CGroup;
struct CRace;
struct CRaceTable;

// Adds the outcome of one battle to the statistics: every group's left, every race
// that kept a ship, and the battle's length (rounds fought plus 1), each also to the
// history of the battles fought.
void RecordBattle(CRaceTable& table, long length);

// The values derived from the statistics of the battles fought since the last Clear
// Statistics, in one place for the writer, the panes and skirma-cli. Every value
// that divides by the number of battles N is only meaningful for N > 0.

struct CGroupResults {
    double average = 0;   // Av: sumLeft / N
    double deviation = 0; // Sd: population standard deviation of the ships left
    bool hasHitRate = false;
    double hitRate = 0; // kills × 100 / shotsFired, when shotsFired > 0
    bool hasShieldRate = false;
    double shieldRate = 0; // shieldsHeld × 100 / shotsTaken, when shotsTaken > 0
    double shotsPerBattle = 0;
    double killsPerBattle = 0;
};

// The sums that battles add to a group's results.
struct CGroupTotals {
    Counter sumLeft = 0;
    Counter shotsFired = 0;
    Counter kills = 0;
    Counter shotsTaken = 0;
    Counter shieldsHeld = 0;
};
CGroupTotals GroupTotals(const CGroup& group);

// N must be greater than 0. A group that has fewer recorded battles than N (it was
// created after some of them) has its deviation summed over the battles it has,
// still divided by N: the terms of the battles it missed are left out. The deviation
// is summed per value of the ships left, so the same counts give the same figure
// however the battles were grouped.
CGroupResults GroupResults(const CGroup& group, int battleCount);
// The same from the group's sums and the ships left after each battle it fought.
CGroupResults GroupResults(const CGroupTotals& totals, const CDistribution& shipsLeft, int battleCount);

struct CRaceResults {
    std::int64_t initialShips = 0; // sum of ships
    double initialMass = 0;        // sum of ships × empty mass
    // The rest only when N > 0.
    double survival = 0;              // survivedBattles × 100 / N
    double shipsLeft = 0;             // sum of Av
    double massLeft = 0;              // sum of Av × empty mass
    bool hasShipsLeftPercent = false; // false when the race brought no ships
    double shipsLeftPercent = 0;
    bool hasMassLeftPercent = false; // false when the race brought no mass
    double massLeftPercent = 0;
};

CRaceResults RaceResults(const CRace& race, int battleCount);

// What a group adds to its race's results.
struct CRaceShare {
    std::int64_t ships = 0;
    double emptyMass = 0; // of one ship
    Counter sumLeft = 0;
};
// The same from the race's groups, in their order, and its survived battles.
CRaceResults RaceResults(std::span<const CRaceShare> groups, std::int64_t survivedBattles, int battleCount);

// lengthSum / battleCount; N must be greater than 0.
double AverageLength(const CRaceTable& table);
double AverageLength(std::int64_t lengthSum, int battleCount);
