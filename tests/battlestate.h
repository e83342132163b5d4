/*
 * Turns a battle's statistics into one string, a line for the battle and then one per race with
 * its groups indented below, so that two runs can be compared with a single string comparison.
 */
#pragma once

// Everything battles leave in the statistics, as text to compare.

#include <cstdint>
#include <string>

#include "battle/battle.h"

// Each entry brings its own leading blank, so the result can follow a label directly: value 3
// counted twice and 5 once give " 3x2 5x1", and no entries give an empty text.
inline std::string CountsText(const CValueCounts& counts)
{
    std::string text;
    const CDistribution distribution = counts.Distribution();
    for (const CDistribution::Entry& entry : distribution.Entries())
        text += " " + std::to_string(entry.value) + "x" + std::to_string(entry.count);
    return text;
}

// Everything battles leave in a group's statistics, for comparisons.
inline std::string GroupState(const CGroupStatistics& g)
{
    return std::to_string(g.left) + " min " + std::to_string(g.minLeft) + " max " +
           std::to_string(g.maxLeft) + " sum " + std::to_string(g.sumLeft) + " fired " +
           std::to_string(g.shotsFired) + " kills " + std::to_string(g.kills) + " taken " +
           std::to_string(g.shotsTaken) + " held " + std::to_string(g.shieldsHeld) + " battles " +
           std::to_string(g.battles) + " left" + CountsText(g.leftCounts);
}

// The generator's state is not included, so equal texts do not show that the next battles will be
// equal.
inline std::string BattleState(const CBattle& battle)
{
    const CBattleStatistics& s = battle.Statistics();
    std::string text = "battles " + std::to_string(s.battleCount) + " lengths " +
                       std::to_string(s.lengthSum) + " " + std::to_string(s.shortestBattle) + " " +
                       std::to_string(s.longestBattle) + CountsText(s.lengthCounts) + "\n";
    const CRaceTable& races = battle.Races();
    // Names come from the race table and numbers from the statistics, matched by index alone: both
    // must hold races, and groups within them, in the same order.
    for (int r = 0; r < races.raceCount; ++r) {
        const CRaceStatistics& race = s.races[r];
        text += races.races[r]->name + " survived " + std::to_string(race.survivedBattles) + " of " +
                std::to_string(race.battles) + " kept" + CountsText(race.keptCounts) + "\n";
        for (int g = 0; g < races.races[r]->groupCount; ++g)
            text += "  " + races.races[r]->groups[g]->typeName + " " + GroupState(race.groups[g]) + "\n";
    }
    return text;
}
