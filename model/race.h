#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/group.h"

// The number of races a battle holds: the length of every relation array.
inline constexpr int MAX_RACE = 20;

// One race: one side of the battle.
struct CRace {
    std::string name;
    std::vector<std::unique_ptr<CGroup>> groups;
    bool atWar[MAX_RACE] = {}; // entry j: at war with race j
    int groupCount = 0;        // always groups.size()
    int survivedBattles = 0;
};

// The races of a battle in their order, and the battle-length statistics.
struct CRaceTable {
    int raceCount = 0; // always races.size()
    int battleCount = 0;
    std::int64_t lengthSum = 0; // 64 bits: long battles over many batches must not wrap
    int shortestBattle = 2000000000;
    int longestBattle = 0;
    std::vector<std::uint32_t> lengthHistory; // the length of each battle, in the order fought
    std::vector<std::unique_ptr<CRace>> races;
};
