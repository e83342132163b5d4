#pragma once

#include <cstdint>

#include "model/distribution.h"
#include "model/interval.h"

struct CGroup;
struct CRace;
struct CRaceTable;

// Figures of the battles fought since the last Clear Statistics beyond the averages of
// the results: distributions, percentiles and intervals, from the histories that the
// statistics keep. N is the table's battleCount.
//
// A group's history holds the battles fought since it was created, the last ones of
// the N: a group created after some battles is described by the battles it fought,
// and in a race's figures the battles before it existed count without it.

// The ships left after each battle the group fought.
CDistribution ShipsLeftDistribution(const CGroup& group, int battleCount);

// The ships the race kept after each of the N battles: the sum over its groups.
CDistribution ShipsKeptDistribution(const CRace& race, int battleCount);

// The length of each battle (rounds fought plus 1).
CDistribution LengthDistribution(const CRaceTable& table);

// The probability that the race keeps at least one ship: survivedBattles of N, the
// figure the results show as a percentage, with its interval. N must be above 0.
struct CSurvival {
    std::int64_t survived = 0;
    std::int64_t battles = 0;
    double probability = 0;
    CInterval interval;
};
CSurvival RaceSurvival(const CRace& race, int battleCount);
// The same from the survived battles of the N; battles must be above 0.
CSurvival Survival(std::int64_t survived, std::int64_t battles);
