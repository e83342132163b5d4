#pragma once

#include <cstdint>
#include <vector>

#include "forces/group.h"
#include "results/valuecounts.h"
#include "results/widecount.h"

class CBattle;
struct CRaceTable;

// What one battle did to each participant of its set-up.
struct CShotCounts {
    Counter shotsFired = 0;
    Counter kills = 0;
    Counter shotsTaken = 0;
    Counter shieldsHeld = 0;
};

// Where a battle's outcome is found for each group of the forces, race by race in
// their order: the participant it is, or -1 and the ships it is left with after a
// battle it takes no part in.
struct CGroupSlot {
    int participant;
    int restingLeft;
};

// The results of the battles one group fought since its statistics were last cleared
// (by Clear Statistics, or by an edit of the group): they keep their own battle count,
// so that a group created or edited after some battles is described by the battles it
// fought since.
struct CGroupStatistics {
    int left = 0; // ships left after the last battle (during a battle: alive); its ships before any
    std::int64_t battles = 0; // battles recorded
    Counter sumLeft = 0;
    CWideCount sumSquares; // of the ships left
    int minLeft = 0;
    int maxLeft = 0;
    Counter shotsFired = 0;
    Counter kills = 0;
    Counter shotsTaken = 0;
    Counter shieldsHeld = 0;
    CValueCounts leftCounts; // the battles that left each number of ships

    // Becomes blank, keeping the room of its counts per value.
    void Restart(const CGroupStatistics& blank);

    // As before the first battle of a group of that many ships.
    void Start(int ships);
    void Record(int shipsLeft);
    void Record(const CShotCounts& counts);
    // Adds the battles of later, which were fought after these.
    void Merge(const CGroupStatistics& later);
};

// The results of one race over the battles fought since it was added or its
// statistics were cleared.
struct CRaceStatistics {
    std::int64_t battles = 0;
    std::int64_t survivedBattles = 0; // battles in which it kept at least one ship
    CValueCounts keptCounts;          // the battles in which it kept each number of ships
    std::vector<CGroupStatistics> groups;

    void Merge(const CRaceStatistics& later);
};

// The results of the battles fought since the last Clear Statistics: their count and
// lengths, and the results of every race and group, in the order of the forces. It
// grows with the forces and the values seen, never with the battles, and results of
// battles fought apart (on other threads, in other runs) merge into it exactly.
class CBattleStatistics {
public:
    std::int64_t battleCount = 0;
    std::int64_t lengthSum = 0; // rounds fought plus 1, summed
    long shortestBattle = 2000000000;
    long longestBattle = 0;
    CValueCounts lengthCounts;
    std::vector<CRaceStatistics> races;

    // The statistics of forces before any battle: every group's left its ships.
    void Start(const CRaceTable& forces);
    // Adds one battle: its length, and the left and counts of each participant.
    void Record(const std::vector<CGroupSlot>& slots, long length, const int* left,
                const CShotCounts* counts);
    // Adds the battles of later, which were fought after these: all of them, or none
    // when memory runs out.
    void Merge(const CBattleStatistics& later);
    // Becomes blank, statistics of the same forces before any battle, keeping the room
    // its counts per value have grown, so that statistics used again allocate nothing.
    void Restart(const CBattleStatistics& blank);
};

// The population standard deviation of values whose count, sum and sum of squares are
// given, correctly rounded; 0 when count is 0.
double ExactDeviation(std::int64_t count, const CWideCount& sum, const CWideCount& sumSquares);
