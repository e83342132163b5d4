#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/batchrunner.h"
#include "model/battle.h"
#include "model/battlerandom.h"
#include "tests/recordingsink.h"

namespace {

// Two races at war whose battles differ from one to the next.
void BuildSkirmish(CBattle& battle)
{
    const int zorg = battle.AddRace("Zorg");
    const int xan = battle.AddRace("Xan");
    battle.AddShipType("Fighter", "Zorg", 2, 1, 1, 1, 0);
    battle.AddShipType("Raider", "Xan", 3, 2, 1, 2, 0);
    battle.CreateGroup(zorg, 12, "Fighter", 1, 1.5, 1, 1, nullptr, 0);
    battle.CreateGroup(xan, 5, "Raider", 1, 1, 1.2, 1, nullptr, 0);
}

std::vector<std::uint32_t> History(const CBattle& battle)
{
    std::vector<std::uint32_t> history;
    for (const auto& race : battle.raceTable.races)
        for (const auto& group : race->groups)
            history.insert(history.end(), group->leftHistory.begin(), group->leftHistory.end());
    return history;
}

class BatchRunner : public ::testing::Test {
protected:
    BatchRunner()
    {
        battle.messages = &sink;
        BuildSkirmish(battle);
        CBattleRandom::state = 1;
    }

    CRecordingMessageSink sink;
    CBattle battle;
};

TEST_F(BatchRunner, FightsTheBattlesOneAfterTheOtherAsSingleFightsDo)
{
    CBattle alone;
    alone.messages = &sink;
    BuildSkirmish(alone);
    for (int i = 0; i < 25; ++i)
        alone.Fight();
    const std::uint32_t after = CBattleRandom::state;

    CBattleRandom::state = 1;
    std::vector<int> progress;
    CBatchRunner runner(battle, 25);
    runner.Run([&progress](int fought) { progress.push_back(fought); });
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.Fought(), 25);
    EXPECT_EQ(progress.size(), 25u);
    EXPECT_EQ(progress.back(), 25);
    EXPECT_EQ(battle.raceTable.battleCount, 25);
    EXPECT_EQ(History(battle), History(alone));
    EXPECT_EQ(CBattleRandom::state, after);
}

TEST_F(BatchRunner, AStopTakesEffectBeforeTheNextBattle)
{
    CBatchRunner runner(battle, 50);
    runner.Run([&runner](int fought) {
        if (fought == 7)
            runner.Stop();
    });
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.Fought(), 7);
    EXPECT_EQ(battle.raceTable.battleCount, 7);
    runner.Run();
    EXPECT_EQ(battle.raceTable.battleCount, 7) << "a stopped batch fights no more";
}

TEST_F(BatchRunner, SlicesFightAtLeastOneBattleAndNoneBeyondTheBatch)
{
    CBatchRunner runner(battle, 3);
    EXPECT_EQ(runner.RunFor(std::chrono::steady_clock::duration::zero()), 1);
    EXPECT_EQ(runner.RunFor(std::chrono::hours(1)), 2);
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.RunFor(std::chrono::hours(1)), 0);
    EXPECT_EQ(battle.raceTable.battleCount, 3);
}

} // namespace
