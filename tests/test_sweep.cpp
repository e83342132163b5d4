/*
 * Checks the sweep, which fights a battle again and again with one field of one group set to a
 * series of values. The tests follow the order of the work: copying a battle, turning a range into
 * a value list, putting one value on a copy, then running all values and collecting a point for
 * each. The fixture loads the example battle from a file together with its random generator.
 * Battles built on that generator draw from the same stream, so the order in which they fight
 * decides their results.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "battle/battle.h"
#include "battle/battlecopy.h"
#include "random/battlerandom.h"
#include "results/statistics.h"
#include "tests/battlefile.h"
#include "tests/testutil.h"
#include "textio/rangetext.h"
#include "textio/reader.h"
#include "textio/writer.h"

namespace {

// The macro has to expand to a string literal, since it is joined to the file name by literal
// concatenation.
const std::string kExample = SKIRMA_EXAMPLES "/skirmish.txt";

// Turns a battle into the text of its battle file, so that two battles can be compared in all that
// the writer records. Calls share one path and overwrite it, which is harmless because the text is
// returned by value.
std::string FileOf(const CBattle& battle)
{
    const std::string path = (TestDir() / "written.txt").string();
    EXPECT_TRUE(WriteBattleFile(battle, path));
    return ReadTestFile(path);
}

class Sweep : public ::testing::Test {
protected:
    // Zorg's first group, the Fighters.
    CSweep Fighters(SweepField field, std::vector<double> values) const { return {0, 0, field, values}; }

    // Must stay above the reference below: members are initialised in declaration order, and the
    // reference binds to the battle inside this object.
    CBattleFile file{kExample};
    CBattle& example = file.battle;
};

TEST_F(Sweep, ACopyHasTheForcesAndNoStatistics)
{
    // Gives the example results, so that their absence from the copy means something.
    for (int i = 0; i < 7; ++i)
        example.Fight();
    CBattle copy(example.Random());
    CopyForces(example, copy);
    EXPECT_EQ(copy.Statistics().battleCount, 0);
    // Taken before the statistics are cleared; the last check of the test needs the text with
    // results.
    const std::string fought = FileOf(example);
    example.ClearStatistics();
    EXPECT_EQ(FileOf(copy), FileOf(example));
    // The copy's designs are its own.
    EXPECT_EQ(copy.Races().races[0]->groups[0]->type, copy.FindShipType("Fighter", "Zorg"));
    // Shows that the text does change with the results, without which the equality above would
    // prove little.
    EXPECT_NE(fought, FileOf(example));
}

// A whole copy has the results too, so that the battles go on from it as from the
// battle itself.
TEST_F(Sweep, AWholeCopyHasTheResults)
{
    for (int i = 0; i < 7; ++i)
        example.Fight();
    CBattle copy(example.Random());
    copy.CopyFrom(example);
    EXPECT_EQ(FileOf(copy), FileOf(example));
    // Both battles hold the same generator, so the state is rewound before the copy fights. It
    // then draws the numbers the example drew, and any difference in the text comes from the copy.
    const std::uint32_t state = example.Random().state;
    example.Fight();
    example.Random().state = state;
    copy.Fight();
    EXPECT_EQ(FileOf(copy), FileOf(example));
}

TEST_F(Sweep, ValueLists)
{
    std::vector<double> values;
    EXPECT_EQ(SweepValues(SweepField::Ships, 0, 40, 10, values), std::nullopt);
    EXPECT_EQ(values, (std::vector<double>{0, 10, 20, 30, 40}));
    // The end is an upper bound and need not be a value itself: after 7 the next would be 9, above
    // 8.
    EXPECT_EQ(SweepValues(SweepField::Ships, 3, 8, 2, values), std::nullopt);
    EXPECT_EQ(values, (std::vector<double>{3, 5, 7}));
    EXPECT_EQ(SweepValues(SweepField::Shields, 1, 2, 0.1, values), std::nullopt);
    ASSERT_EQ(values.size(), 11u);
    // Exact on purpose. Adding 0.1 to 1 twice gives 1.2000000000000002 in doubles, so a running
    // sum would fail here.
    EXPECT_EQ(values[2], 1.2);
    EXPECT_EQ(values[10], 2.0);
    EXPECT_EQ(SweepValues(SweepField::Drive, 0, 0, 1, values), std::nullopt);
    EXPECT_EQ(values, (std::vector<double>{0}));
    // The largest list allowed: 0 to 999 makes 1000 values, while 0 to 1000 in the table below
    // makes 1001 and is refused.
    EXPECT_EQ(SweepValues(SweepField::Ships, 0, 999, 1, values), std::nullopt);
    EXPECT_EQ(values.size(), 1000u);

    struct Refused {
        SweepField field;
        double from, to, step;
        const char* reason;
    };
    // Each row breaks one rule. The tiny drive step makes only 101 values, within the limit, but 1
    // and 1 + 1e-12 read the same to 12 digits.
    for (const Refused& c : {
             Refused{SweepField::Ships, -10, 10, 1,
                     "ships must be whole numbers from 0 to 2147483647, not -10"},
             Refused{SweepField::Ships, 0, 2.5, 1,
                     "ships must be whole numbers from 0 to 2147483647, not 2.5"},
             Refused{SweepField::Ships, 0, 3e9, 1e9,
                     "ships must be whole numbers from 0 to 2147483647, not 3000000000"},
             Refused{SweepField::Ships, 0, 4, 0.5, "the step of ships must be a whole number, not 0.5"},
             Refused{SweepField::Weapons, -0.5, 1, 0.5,
                     "weapons technology must be from 0 to 1e+15, not -0.5"},
             Refused{SweepField::Cargo, 0, 1.0 / 0.0, 1, "cargo technology must be from 0 to 1e+15, not inf"},
             Refused{SweepField::Drive, 0, 1e300, 1e298,
                     "drive technology must be from 0 to 1e+15, not 1e+300"},
             Refused{SweepField::Drive, 1, 1 + 1e-10, 1e-12,
                     "the step 1e-12 is too small: two values are 1 to 12 digits"},
             Refused{SweepField::Shields, 1, 2, 0, "the step must be above 0, not 0"},
             Refused{SweepField::Shields, 1, 2, -1, "the step must be above 0, not -1"},
             Refused{SweepField::Ships, 40, 0, 10, "the range must not end (0) below its start (40)"},
             Refused{SweepField::Ships, 0, 1000, 1, "a sweep has at most 1000 values, not 1001"},
         }) {
        const std::optional<CRangeRefusal> refused = SweepValues(c.field, c.from, c.to, c.step, values);
        ASSERT_TRUE(refused.has_value()) << c.reason;
        EXPECT_EQ(RangeRefusalText(*refused), c.reason);
        // A refusal also empties the list. The first row meets the 1000 values left by the last
        // accepted range, so leaving the vector alone would fail.
        EXPECT_TRUE(values.empty());
    }
}

TEST_F(Sweep, AValueChangesOneFieldOfTheCopy)
{
    CBattle battle(example.Random());
    // The sweep's own value list can be empty, as the value to set is passed separately.
    PrepareSweepValue(example, Fighters(SweepField::Ships, {}), 33, battle);
    const CGroup& fighters = *battle.Races().races[0]->groups[0];
    EXPECT_EQ(fighters.ships, 33);
    // The statistics have to start from the changed count too, not from the 20 ships of the
    // example.
    EXPECT_EQ(battle.Statistics().races[0].groups[0].left, 33);
    EXPECT_EQ(battle.Statistics().races[0].groups[0].minLeft, 33);
    EXPECT_EQ(example.Races().races[0]->groups[0]->ships, 20);

    // A technology level gives the defence a group created with it has.
    for (const SweepField field : {SweepField::Shields, SweepField::Cargo, SweepField::Weapons}) {
        PrepareSweepValue(example, Fighters(field, {}), 2.5, battle);
        const CGroup& changed = *battle.Races().races[0]->groups[0];
        EXPECT_EQ(SweepFieldValue(changed, field), 2.5);
        // CreateGroup works out the defence from the technology levels it is given, which makes
        // the new group the yardstick for the changed one.
        const int index = *battle.CreateGroup(0,
                                              {20, "Fighter", changed.driveTech, changed.weaponsTech,
                                               changed.shieldsTech, changed.cargoTech, "-", 0},
                                              file.sink);
        EXPECT_EQ(changed.defence, battle.Races().races[0]->groups[index]->defence) << SweepFieldName(field);
    }
}

// The runner fights each value on its own copy, as a loop by hand would, and leaves
// the battle it was given alone.
TEST_F(Sweep, RunnerFightsEveryValueOnAFreshCopy)
{
    const std::string before = FileOf(example);
    const CSweep sweep = Fighters(SweepField::Ships, {0, 20, 40});
    CSweepRunner runner(example, sweep, 30);
    EXPECT_EQ(runner.Battles(), 90);
    std::vector<std::int64_t> progress;
    // Called once per battle with the running total, so entry 29 is 30, the end of the first
    // value.
    runner.Run([&progress](std::int64_t fought) { progress.push_back(fought); });
    EXPECT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.Stopped());
    EXPECT_EQ(runner.Fought(), 90);
    ASSERT_EQ(progress.size(), 90u);
    EXPECT_EQ(progress[29], 30);
    EXPECT_EQ(progress.back(), 90);
    EXPECT_EQ(FileOf(example), before);
    EXPECT_EQ(example.Statistics().battleCount, 0);

    // The runner drew from the example's generator, one stream through every value.
    CBattleRandom byHand;
    ASSERT_EQ(runner.Points().size(), 3u);
    // The generator stands outside the loop and the battle inside: draws go on from value to
    // value, while forces and statistics start afresh.
    for (std::size_t v = 0; v < sweep.values.size(); ++v) {
        CBattle battle(byHand);
        PrepareSweepValue(example, sweep, sweep.values[v], battle);
        for (int b = 0; b < 30; ++b)
            battle.Fight();
        const CSweepPoint expected = SweepPoint(battle, sweep.values[v]);
        const CSweepPoint& point = runner.Points()[v];
        EXPECT_EQ(point.value, sweep.values[v]);
        EXPECT_EQ(point.battles, 30);
        ASSERT_EQ(point.races.size(), 3u);
        for (std::size_t r = 0; r < point.races.size(); ++r) {
            EXPECT_EQ(point.races[r].name, expected.races[r].name);
            EXPECT_EQ(point.races[r].survival.survived, expected.races[r].survival.survived);
            EXPECT_EQ(point.races[r].survival.interval.low, expected.races[r].survival.interval.low);
            ASSERT_EQ(point.races[r].groups.size(), expected.races[r].groups.size());
            for (std::size_t g = 0; g < point.races[r].groups.size(); ++g) {
                EXPECT_EQ(point.races[r].groups[g].average, expected.races[r].groups[g].average);
                EXPECT_EQ(point.races[r].groups[g].p50, expected.races[r].groups[g].p50);
            }
        }
    }
    // Equal end states show that the runner made no draws beyond those of the battles.
    EXPECT_EQ(file.random.state, byHand.state);
    // Without Fighters Zorg still has its Cruisers; the first group is numbered 1.
    const CSweepPoint::Group& none = runner.Points()[0].races[0].groups[0];
    EXPECT_EQ(none.number, 1);
    EXPECT_EQ(none.design, "Fighter");
    EXPECT_EQ(none.average, 0);
    EXPECT_EQ(none.p95, 0);
}

TEST_F(Sweep, AStopKeepsTheValuesFinished)
{
    CSweepRunner runner(example, Fighters(SweepField::Shields, {1, 2, 3}), 10);
    // Stops from within the callback, in the middle of the third value. Battles 1 to 20 complete
    // two values; the five fought for the third are counted but give no point.
    runner.Run([&runner](std::int64_t fought) {
        if (fought == 25)
            runner.Stop();
    });
    EXPECT_TRUE(runner.Stopped());
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.Fought(), 25);
    ASSERT_EQ(runner.Points().size(), 2u);
    EXPECT_EQ(runner.Points()[1].value, 2);
    EXPECT_EQ(runner.RunFor(std::chrono::milliseconds(10)), 0);

    // In slices: at least one battle a call, the value's point when its last is fought.
    CSweepRunner sliced(example, Fighters(SweepField::Ships, {5, 6}), 3);
    // A zero time slice still fights one battle, which guarantees progress: two values of three
    // battles take six calls.
    int calls = 0;
    while (!sliced.Finished()) {
        EXPECT_GE(sliced.RunFor(std::chrono::steady_clock::duration::zero()), 1);
        ++calls;
    }
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(sliced.Points().size(), 2u);
}

} // namespace
