#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "model/battle.h"
#include "model/battlerandom.h"
#include "model/statistics.h"
#include "tests/recordingsink.h"

namespace {

std::string Fixed(double value, int decimals = 3)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Race Zorg with a group of 10 Drones (empty mass 5), race Xan with 3 Guns; at peace
// unless a test declares war, so battles change nothing but the statistics.
class Statistics : public ::testing::Test {
protected:
    Statistics()
    {
        battle.messages = &sink;
        zorg = battle.AddRace("Zorg");
        xan = battle.AddRace("Xan");
        battle.raceTable.races[zorg]->atWar[xan] = 0;
        battle.raceTable.races[xan]->atWar[zorg] = 0;
        battle.AddShipType("Drone", "Zorg", 2, 1, 1, 2, 0);
        battle.AddShipType("Gun", "Xan", 1, 1, 1, 1, 0);
        battle.CreateGroup(zorg, 10, "Drone", 1, 1, 1, 1, nullptr, 0);
        battle.CreateGroup(xan, 3, "Gun", 1, 1, 1, 1, nullptr, 0);
    }
    CGroup& Group(int race, int index = 0) { return *battle.raceTable.races[race]->groups[index]; }
    // Records a battle after which the group has the given ships left.
    void Record(CGroup& group, int left, long length = 2)
    {
        group.left = left;
        RecordBattle(battle.raceTable, length);
    }

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
    int zorg = 0;
    int xan = 0;
};

TEST_F(Statistics, ABattleWithoutParticipants)
{
    battle.Fight();
    const CRaceTable& table = battle.raceTable;
    EXPECT_EQ(table.battleCount, 1);
    EXPECT_EQ(AverageLength(table), 1);
    EXPECT_EQ(table.shortestBattle, 1);
    EXPECT_EQ(table.longestBattle, 1);
    const CGroup& drones = Group(zorg);
    const CGroupResults results = GroupResults(drones, 1);
    EXPECT_EQ(results.average, 10);
    EXPECT_EQ(drones.minLeft, 10);
    EXPECT_EQ(drones.maxLeft, 10);
    EXPECT_EQ(results.deviation, 0);
    EXPECT_FALSE(results.hasHitRate);
    EXPECT_FALSE(results.hasShieldRate);
    for (const auto& race : table.races) {
        EXPECT_EQ(race->survivedBattles, 1);
        EXPECT_EQ(RaceResults(*race, 1).survival, 100);
    }
}

TEST_F(Statistics, GroupValuesOverThreeBattles)
{
    CGroup& drones = Group(zorg);
    Record(drones, 8, 3);
    Record(drones, 6, 5);
    Record(drones, 4, 4);
    EXPECT_EQ(drones.leftHistory, (std::vector<std::uint32_t>{8, 6, 4}));
    EXPECT_EQ(drones.sumLeft, 18u);
    EXPECT_EQ(drones.minLeft, 4);
    EXPECT_EQ(drones.maxLeft, 8);
    drones.shotsFired = 12;
    drones.kills = 3;
    const CGroupResults results = GroupResults(drones, 3);
    EXPECT_EQ(results.average, 6);
    EXPECT_EQ(Fixed(results.deviation), "1.633");
    EXPECT_EQ(Fixed(results.hitRate, 1), "25.0");
    EXPECT_FALSE(results.hasShieldRate);
    EXPECT_EQ(results.shotsPerBattle, 4);
    EXPECT_EQ(results.killsPerBattle, 1);
    EXPECT_EQ(battle.raceTable.lengthSum, 12);
    EXPECT_EQ(battle.raceTable.lengthHistory, (std::vector<std::uint32_t>{3, 5, 4}));
    EXPECT_EQ(battle.raceTable.shortestBattle, 3);
    EXPECT_EQ(battle.raceTable.longestBattle, 5);
}

TEST_F(Statistics, RaceValues)
{
    CGroup& drones = Group(zorg);
    Record(drones, 0); // Zorg loses everything once...
    Record(drones, 8); // ...and keeps 8 once: Av 4
    const CRaceResults zorgResults = RaceResults(*battle.raceTable.races[zorg], 2);
    EXPECT_EQ(battle.raceTable.races[zorg]->survivedBattles, 1);
    EXPECT_EQ(zorgResults.survival, 50);
    EXPECT_EQ(zorgResults.initialShips, 10);
    EXPECT_EQ(zorgResults.initialMass, 50);
    EXPECT_EQ(zorgResults.shipsLeft, 4);
    EXPECT_EQ(zorgResults.shipsLeftPercent, 40);
    EXPECT_EQ(zorgResults.massLeft, 20);
    EXPECT_EQ(zorgResults.massLeftPercent, 40);

    // A race that brings nothing has no percentages of what it kept.
    const int empty = battle.AddRace("Quelt");
    const CRaceResults emptyResults = RaceResults(*battle.raceTable.races[empty], 2);
    EXPECT_EQ(emptyResults.initialShips, 0);
    EXPECT_FALSE(emptyResults.hasShipsLeftPercent);
    EXPECT_FALSE(emptyResults.hasMassLeftPercent);
}

TEST_F(Statistics, ClearStatisticsThenOneMoreBattle)
{
    battle.raceTable.races[zorg]->atWar[xan] = 1;
    for (int i = 0; i < 5; ++i)
        battle.Fight();
    const int left = Group(xan).left;
    battle.ClearStatistics();
    EXPECT_EQ(Group(xan).left, left) << "the survivors of the last battle stay";
    for (const auto& race : battle.raceTable.races) {
        EXPECT_EQ(race->survivedBattles, 0);
        for (const auto& g : race->groups) {
            EXPECT_EQ(g->sumLeft + g->shotsFired + g->kills + g->shotsTaken + g->shieldsHeld, 0u);
            EXPECT_EQ(g->minLeft, g->ships);
            EXPECT_EQ(g->maxLeft, 0);
            EXPECT_TRUE(g->leftHistory.empty());
        }
    }
    EXPECT_EQ(battle.raceTable.battleCount, 0);
    EXPECT_EQ(battle.raceTable.lengthSum, 0);
    EXPECT_TRUE(battle.raceTable.lengthHistory.empty());
    EXPECT_EQ(battle.raceTable.shortestBattle, 2000000000);
    EXPECT_EQ(battle.raceTable.longestBattle, 0);

    battle.Fight();
    const CGroup& guns = Group(xan);
    EXPECT_EQ(battle.raceTable.battleCount, 1);
    EXPECT_EQ(GroupResults(guns, 1).average, guns.left);
    EXPECT_EQ(guns.minLeft, guns.left);
    EXPECT_EQ(guns.maxLeft, guns.left);
    EXPECT_EQ(GroupResults(guns, 1).deviation, 0);
}

// A group added after two of four battles has two entries: its deviation sums the
// battles it was in, around the average over all four, divided by four.
TEST_F(Statistics, DeviationOfAGroupAddedLater)
{
    battle.Fight();
    battle.Fight();
    battle.CreateGroup(zorg, 4, "Drone", 1, 1, 1, 1, nullptr, 0);
    battle.Fight();
    battle.Fight();
    const CGroup& late = Group(zorg, 1);
    ASSERT_EQ(late.leftHistory.size(), 2u);
    const CGroupResults results = GroupResults(late, 4);
    EXPECT_EQ(results.average, 2);                // 8 ships left over 4 battles
    EXPECT_EQ(results.deviation, std::sqrt(2.0)); // sqrt(((4 - 2)^2 + (4 - 2)^2) / 4)
}

// Two groups of 2 000 000 000 ships over three battles: sums far beyond 32 bits.
TEST_F(Statistics, CountsBeyondThirtyTwoBits)
{
    battle.CreateGroup(zorg, 2000000000, "Drone", 1, 1, 1, 1, nullptr, 0);
    battle.CreateGroup(zorg, 2000000000, "Drone", 1, 1, 1, 1, nullptr, 0);
    for (int i = 0; i < 3; ++i)
        battle.Fight();
    EXPECT_EQ(Group(zorg, 1).sumLeft, 6000000000u);
    const CRaceResults results = RaceResults(*battle.raceTable.races[zorg], 3);
    EXPECT_EQ(results.initialShips, 4000000010);
    EXPECT_EQ(results.shipsLeft, 4000000010);
    EXPECT_EQ(results.shipsLeftPercent, 100);
}

} // namespace
