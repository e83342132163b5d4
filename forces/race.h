#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forces/group.h"
#include "forces/owned.h"

// The number of races a battle holds: the length of every relation array.
inline constexpr int MAX_RACE = 20;

// One race: one side of the battle.
struct CRace {
    std::string name;
    std::vector<COwned<CGroup>> groups;
    bool atWar[MAX_RACE] = {}; // entry j: at war with race j
    int groupCount = 0;        // always groups.size()
};

// The races of a battle in their order.
struct CRaceTable {
    int raceCount = 0; // always races.size()
    std::vector<COwned<CRace>> races;

    bool AtWar(int a, int b) const { return a != b && races[a]->atWar[b]; } // a toward b
};
