#pragma once

// Everything battles leave in the model, as text to compare.

#include <cstdint>
#include <string>

#include "model/battle.h"

// Everything a battle leaves in a group, for comparisons.
inline std::string GroupState(const CGroup& g)
{
    std::string text = std::to_string(g.left) + " min " + std::to_string(g.minLeft) + " max " +
                       std::to_string(g.maxLeft) + " sum " + std::to_string(g.sumLeft) + " fired " +
                       std::to_string(g.shotsFired) + " kills " + std::to_string(g.kills) + " taken " +
                       std::to_string(g.shotsTaken) + " held " + std::to_string(g.shieldsHeld) + " history";
    for (const std::uint32_t left : g.leftHistory)
        text += " " + std::to_string(left);
    return text;
}

inline std::string BattleState(const CBattle& battle)
{
    const CRaceTable& t = battle.raceTable;
    std::string text = "battles " + std::to_string(t.battleCount) + " lengths " +
                       std::to_string(t.lengthSum) + " " + std::to_string(t.shortestBattle) + " " +
                       std::to_string(t.longestBattle) + " history";
    for (const std::uint32_t length : t.lengthHistory)
        text += " " + std::to_string(length);
    text += "\n";
    for (const auto& race : t.races) {
        text += race->name + " survived " + std::to_string(race->survivedBattles) + "\n";
        for (const auto& g : race->groups)
            text += "  " + g->typeName + " " + GroupState(*g) + "\n";
    }
    return text;
}
