#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "battle/battle.h"
#include "engine/combatengine.h"
#include "random/battlerandom.h"
#include "random/seededstream.h"
#include "runs/batchrunner.h"
#include "tests/battlestate.h"
#include "tests/failingalloc.h"
#include "tests/recordingsink.h"

namespace {

// Two races at war whose battles differ from one to the next.
void BuildSkirmish(CBattle& battle)
{
    const int zorg = *battle.AddRace("Zorg", Quiet());
    const int xan = *battle.AddRace("Xan", Quiet());
    battle.AddShipType({"Fighter", "Zorg", 2, 1, 1, 1, 0});
    battle.AddShipType({"Raider", "Xan", 3, 2, 1, 2, 0});
    battle.CreateGroup(zorg, {12, "Fighter", 1, 1.5, 1, 1, std::nullopt, 0}, Quiet());
    battle.CreateGroup(xan, {5, "Raider", 1, 1, 1.2, 1, std::nullopt, 0}, Quiet());
}

class BatchRunner : public ::testing::Test {
protected:
    BatchRunner() { BuildSkirmish(battle); }

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
};

TEST_F(BatchRunner, FightsTheBattlesOneAfterTheOtherAsSingleFightsDo)
{
    CBattleRandom aloneRandom;
    CBattle alone(aloneRandom);
    BuildSkirmish(alone);
    for (int i = 0; i < 25; ++i)
        alone.Fight();

    std::vector<int> progress;
    CBatchRunner runner(battle, 25);
    runner.Run([&progress](int fought) { progress.push_back(fought); });
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.Fought(), 25);
    EXPECT_EQ(progress.size(), 25u);
    EXPECT_EQ(progress.back(), 25);
    EXPECT_EQ(battle.Statistics().battleCount, 25);
    EXPECT_EQ(BattleState(battle), BattleState(alone));
    EXPECT_EQ(random.state, aloneRandom.state);
}

// A window leaves every battle to a worker: a classic batch draws the same battles from
// the same generator, and a stop between chunks leaves the generator as after the last
// battle added, so that the battles that follow draw what they would have.
TEST_F(BatchRunner, AClassicBatchOnAWorkerDrawsWhatTheCallingThreadDraws)
{
    CBattleRandom aloneRandom;
    CBattle alone(aloneRandom);
    BuildSkirmish(alone);
    // Many battles: what the worker finishes while this thread is away joins into one
    // report, and a loaded machine must not let it finish them all before the first.
    constexpr int kBattles = 20000;
    CBatchRunner(alone, kBattles, std::nullopt).Run();

    CBatchRunner stopped(battle, kBattles, std::nullopt, CBatchRunner::FightOn::Workers);
    stopped.Run([&stopped](int fought) {
        if (fought >= 20)
            stopped.Stop();
    });
    ASSERT_GE(stopped.Fought(), 20);
    ASSERT_LT(stopped.Fought(), kBattles);
    CBatchRunner(battle, kBattles - stopped.Fought(), std::nullopt, CBatchRunner::FightOn::Workers).Run();
    EXPECT_EQ(BattleState(battle), BattleState(alone));
    EXPECT_EQ(random.state, aloneRandom.state);
}

// A stop asked for during a battle ends it at once, and nothing of it is recorded: a
// round of millions of ships lasts too long to wait for.
TEST_F(BatchRunner, AStopEndsTheBattleBeingFought)
{
    std::atomic<bool> halted{true};
    CCombatEngine engine;
    engine.StopWhen(&halted);
    CClassicStream stream{1};
    const CBattleOutcome& outcome = engine.Fight(battle.CombatSetup(), stream);
    EXPECT_EQ(stream.state, 1u) << "no draw";
    for (const CShotCounts& counts : outcome.counts)
        EXPECT_EQ(counts.shotsFired, 0);

    battle.SetGroup(0, 0, {10000000, "Fighter", 1, 1.5, 1, 1, std::nullopt, 0},
                    battle.Races().races[0]->groups[0]->defence);
    CBatchRunner runner(battle, 1, std::nullopt, CBatchRunner::FightOn::Workers);
    EXPECT_EQ(runner.RunFor(std::chrono::milliseconds(20)), 0) << "the window's thread is not held";
    runner.Stop();
    EXPECT_EQ(runner.RunFor(std::chrono::hours(1)), 0);
    EXPECT_EQ(battle.Statistics().battleCount, 0);
    EXPECT_EQ(random.state, 1u);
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
    EXPECT_EQ(battle.Statistics().battleCount, 7);
    runner.Run();
    EXPECT_EQ(battle.Statistics().battleCount, 7) << "a stopped batch fights no more";
}

TEST_F(BatchRunner, SlicesFightAtLeastOneBattleAndNoneBeyondTheBatch)
{
    CBatchRunner runner(battle, 3);
    EXPECT_EQ(runner.RunFor(std::chrono::steady_clock::duration::zero()), 1);
    EXPECT_EQ(runner.RunFor(std::chrono::hours(1)), 2);
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.RunFor(std::chrono::hours(1)), 0);
    EXPECT_EQ(battle.Statistics().battleCount, 3);
}

// The published first outputs of PCG32 seeded with state 42 and stream 54.
TEST(SeededStream, IsPcg32)
{
    CSeededStream stream(42, 54);
    for (const std::uint32_t expected :
         {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(stream.Output(), expected);
    CSeededStream draws(42, 54);
    EXPECT_EQ(draws.Next(), static_cast<int>(0xa15c02b7u >> 17)) << "a draw is the top 15 bits";
}

// Seeded batches of the skirmish: everything they leave in the model.
std::string AfterSeeded(std::uint64_t seed, int threads, std::initializer_list<int> batches)
{
    CBattleRandom random{77};
    CBattle battle(random);
    BuildSkirmish(battle);
    for (const int battles : batches)
        CBatchRunner(battle, battles, seed, threads).Run();
    EXPECT_EQ(random.state, 77u) << "seeded battles leave the generator alone";
    return BattleState(battle);
}

TEST_F(BatchRunner, SeededBatchesAreTheSameOnAnyNumberOfThreadsAndInAnyBatches)
{
    const std::string alone = AfterSeeded(11, 1, {300});
    for (const int threads : {2, 3, 8, 0})
        EXPECT_EQ(AfterSeeded(11, threads, {300}), alone) << threads << " threads";
    EXPECT_EQ(AfterSeeded(11, 3, {100, 200}), alone) << "battle k counts on from the battles fought before";
    EXPECT_EQ(AfterSeeded(11, 8, {1, 299}), alone);
    EXPECT_NE(AfterSeeded(12, 3, {300}), alone);

    for (int i = 0; i < 300; ++i)
        battle.FightSeeded(11);
    EXPECT_EQ(BattleState(battle), alone) << "a batch fights what single seeded battles fight";
}

// A stop from the progress of the battles added stops between two chunks of battles:
// the statistics are those of the battles before it, whatever the workers fought ahead.
TEST_F(BatchRunner, AStopOnWorkerThreadsKeepsTheBattlesBeforeIt)
{
    CBatchRunner runner(battle, 1000000, 5, 4);
    runner.Run([&runner](int fought) {
        if (fought >= 7)
            runner.Stop();
    });
    EXPECT_TRUE(runner.Finished());
    EXPECT_GE(runner.Fought(), 7);
    EXPECT_LT(runner.Fought(), 1000000);
    EXPECT_EQ(BattleState(battle), AfterSeeded(5, 1, {runner.Fought()}));
}

// An allocation that fails, on a worker (in its set-up, a battle or a join of chunks) or
// on the thread that adds their chunks, ends the batch with bad_alloc on that thread:
// the batch is stopped, and the statistics are those of the battles it counted, whole,
// as a stop leaves them. Every allocation of the batch in turn is the one that fails.
TEST_F(BatchRunner, AnAllocationThatFailsEndsTheBatchWithTheBattlesCounted)
{
    for (const bool workersOnly : {true, false}) {
        SCOPED_TRACE(workersOnly ? "on a worker" : "on any thread");
        bool failed = true;
        for (long allocation = 0; failed; ++allocation) {
            ASSERT_LT(allocation, 100000) << "a batch that never ends";
            CBattleRandom random{77};
            CBattle battle(random);
            BuildSkirmish(battle);
            std::optional<CBatchRunner> runner;
            failed = false;
            failing_alloc::Arm(allocation, workersOnly);
            try {
                runner.emplace(battle, 100, 5, 4);
                runner->Run();
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            failing_alloc::Disarm();
            const int fought = runner ? runner->Fought() : 0;
            if (failed && runner) {
                EXPECT_TRUE(runner->Finished());
                EXPECT_LT(fought, 100);
            }
            EXPECT_EQ(battle.Statistics().battleCount, fought);
            EXPECT_EQ(BattleState(battle), AfterSeeded(5, 1, {fought})) << "allocation " << allocation;
        }
    }
}

TEST_F(BatchRunner, SlicesOnWorkerThreadsRecordEveryBattleOnce)
{
    CBatchRunner runner(battle, 500, 9, 3);
    std::vector<int> progress;
    while (!runner.Finished())
        runner.RunFor(std::chrono::microseconds(100),
                      [&progress](int fought) { progress.push_back(fought); });
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end()) << "each battle once";
    EXPECT_EQ(progress.back(), 500);
    EXPECT_EQ(runner.RunFor(std::chrono::hours(1)), 0);
    EXPECT_EQ(BattleState(battle), AfterSeeded(9, 1, {500}));
}

// A thread that goes on with a batch only when the runner says it is ready, as a window
// does, fights the whole batch, as a batch fought at once: no call of ready is lost,
// whether workers hand the battles over or the thread fights them itself.
TEST_F(BatchRunner, SlicesTakenWhenReadyFightTheWholeBatch)
{
    struct Case {
        const char* name;
        std::optional<CSeededDraws> draws;
        CBatchRunner::FightOn fightOn;
    };
    const Case cases[] = {
        {"classic, on the calling thread", std::nullopt, CBatchRunner::FightOn::CallingThread},
        {"classic, on a worker", std::nullopt, CBatchRunner::FightOn::Workers},
        {"seeded, on three workers", CSeededDraws{9, 3}, CBatchRunner::FightOn::Workers},
    };
    constexpr int kBattles = 3000;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CBattleRandom expectedRandom{31};
        CBattle expected(expectedRandom);
        BuildSkirmish(expected);
        CBatchRunner(expected, kBattles, each.draws).Run();

        CBattleRandom random{31};
        CBattle fought(random);
        BuildSkirmish(fought);
        std::mutex mutex;
        std::condition_variable woken;
        bool ready = false;
        CBatchRunner runner(fought, kBattles, each.draws, each.fightOn, nullptr, [&] {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                ready = true;
            }
            woken.notify_one();
        });
        int slices = 0;
        while (!runner.Finished()) {
            std::unique_lock<std::mutex> lock(mutex);
            ASSERT_TRUE(woken.wait_for(lock, std::chrono::seconds(30), [&] { return ready; }))
                << "no call of ready after " << runner.Fought() << " battles";
            ready = false;
            lock.unlock();
            runner.RunFor(std::chrono::steady_clock::duration::zero());
            ++slices;
        }
        EXPECT_GT(slices, 1);
        EXPECT_EQ(runner.Fought(), kBattles);
        EXPECT_EQ(BattleState(fought), BattleState(expected));
    }
}

// While the calling thread is away (a window painting), the workers go on: the chunks
// they finish join those before them, and what the calling thread then adds in one
// piece is what it would have added chunk by chunk.
TEST_F(BatchRunner, ChunksFinishedWhileTheCallingThreadIsAwayJoinAndAddUpTheSame)
{
    CBatchRunner runner(battle, 20000, 13, 4);
    std::vector<int> progress;
    runner.Run([&progress](int fought) {
        if (progress.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        progress.push_back(fought);
    });
    ASSERT_GE(progress.size(), 2u);
    EXPECT_GT(progress[1] - progress[0], 16)
        << "without joining, four chunks a worker are all that the workers can finish meanwhile";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 20000);
    EXPECT_EQ(BattleState(battle), AfterSeeded(13, 1, {20000}));
}

// Batches that run at the same time, as a window's and a sweep's may, take their
// workers from the same threads; each fights what it fights alone, and none waits for
// another's to end.
TEST_F(BatchRunner, BatchesAtTheSameTimeShareTheWorkersAndFightWhatTheyFightAlone)
{
    const std::string alone = AfterSeeded(21, 1, {400});
    std::vector<std::string> states(6);
    std::vector<std::thread> callers;
    for (std::size_t i = 0; i < states.size(); ++i)
        callers.emplace_back([&states, i] {
            CRecordingMessageSink sink;
            CBattleRandom random;
            CBattle own(random);
            BuildSkirmish(own);
            CBatchRunner(own, 400, 21, 8).Run();
            states[i] = BattleState(own);
        });
    for (std::thread& caller : callers)
        caller.join();
    for (const std::string& state : states)
        EXPECT_EQ(state, alone);

    // A batch stopped at its first chunk gives its workers back for the next one.
    int fought = 0;
    for (int round = 0; round < 3; ++round) {
        CBatchRunner stopped(battle, 1000000, 5, 8);
        stopped.Run([&stopped](int) { stopped.Stop(); });
        fought += stopped.Fought();
    }
    EXPECT_EQ(BattleState(battle), AfterSeeded(5, 1, {fought}));
}

} // namespace
