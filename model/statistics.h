#pragma once

#include <cstdint>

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

// N must be greater than 0. A group that has fewer recorded battles than N (it was
// created after some of them) has its deviation summed over the battles it has,
// still divided by N: the terms of the battles it missed are left out.
CGroupResults GroupResults(const CGroup& group, int battleCount);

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

// lengthSum / battleCount; N must be greater than 0.
double AverageLength(const CRaceTable& table);
