#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "random/battlerandom.h"
#include "results/distribution.h"
#include "results/figures.h"
#include "results/interval.h"
#include "results/statistics.h"
#include "results/valuecounts.h"
#include "tests/recordingsink.h"

namespace {

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

using Entries = std::vector<std::pair<std::int64_t, std::int64_t>>;

CDistribution Of(std::initializer_list<int> values)
{
    CValueCounts counts;
    for (const int value : values)
        counts.Add(value);
    return counts.Distribution();
}

Entries EntriesOf(const CDistribution& distribution)
{
    Entries entries;
    for (const CDistribution::Entry& entry : distribution.Entries())
        entries.emplace_back(entry.value, entry.count);
    return entries;
}

// Race Zorg with 20 Fighters and 10 Drones, race Xan with 5 Guns; battles are recorded
// with the ships left that each test gives, not fought.
class Figures : public ::testing::Test {
protected:
    Figures()
    {
        battle.AddRace("Zorg", sink);
        battle.AddRace("Xan", sink);
        battle.AddShipType({"Fighter", "Zorg", 1, 1, 1, 1, 0});
        battle.AddShipType({"Drone", "Zorg", 1, 0, 0, 0, 0});
        battle.AddShipType({"Gun", "Xan", 1, 1, 1, 1, 0});
        battle.CreateGroup(0, {20, "Fighter", 1, 1, 1, 1, std::nullopt, 0}, sink);
        battle.CreateGroup(0, {10, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink);
        battle.CreateGroup(1, {5, "Gun", 1, 1, 1, 1, std::nullopt, 0}, sink);
    }
    int Battles() const { return static_cast<int>(battle.Statistics().battleCount); }
    const CGroupFigures Group(int race, int index) const
    {
        return BattleFigures(battle).races[race].groups[index];
    }
    const CRaceFigures Race(int race) const { return BattleFigures(battle).races[race]; }
    // Records battles after which the groups have the ships left given, in group order.
    void Record(const std::vector<std::vector<int>>& left, int times = 1, long length = 2)
    {
        std::vector<CGroupSlot> slots;
        std::vector<int> all;
        for (const std::vector<int>& race : left)
            for (const int ships : race) {
                slots.push_back({static_cast<int>(all.size()), 0});
                all.push_back(ships);
            }
        const std::vector<CShotCounts> counts(all.size());
        for (int t = 0; t < times; ++t)
            battle.RecordBattle(slots, length, all.data(), counts.data());
    }

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
};

// The Fighters always survive whole, the Drones never keep a ship, the Guns keep 0 or
// 5 (3 and 7 times).
TEST_F(Figures, GroupsOfKnownDistribution)
{
    Record({{20, 0}, {0}}, 3);
    Record({{20, 0}, {5}}, 7);
    ASSERT_EQ(Battles(), 10);

    const CDistribution whole = Group(0, 0).shipsLeft;
    EXPECT_EQ(EntriesOf(whole), (Entries{{20, 10}}));
    EXPECT_EQ(whole.Percentile(5), 20);
    EXPECT_EQ(whole.Percentile(50), 20);
    EXPECT_EQ(whole.Percentile(95), 20);
    EXPECT_EQ(whole.Mean(), 20);
    EXPECT_EQ(whole.StandardError(), 0);

    const CDistribution none = Group(0, 1).shipsLeft;
    EXPECT_EQ(EntriesOf(none), (Entries{{0, 10}}));
    EXPECT_EQ(none.Percentile(5), 0);
    EXPECT_EQ(none.Percentile(95), 0);
    EXPECT_EQ(none.StandardError(), 0);

    // Ranks ceil(0.5) = 1, ceil(5) = 5 and ceil(9.5) = 10 of 0 0 0 5 5 5 5 5 5 5.
    const CDistribution two = Group(1, 0).shipsLeft;
    EXPECT_EQ(EntriesOf(two), (Entries{{0, 3}, {5, 7}}));
    EXPECT_EQ(two.WeightOf(5), 7);
    EXPECT_EQ(two.WeightOf(4), 0);
    EXPECT_EQ(two.Percentile(5), 0);
    EXPECT_EQ(two.Percentile(50), 5);
    EXPECT_EQ(two.Percentile(95), 5);
    EXPECT_EQ(two.Mean(), 3.5);
    // Sample variance (3 × 3.5² + 7 × 1.5²) / 9 = 52.5 / 9; over 10 battles.
    EXPECT_EQ(Fixed(two.StandardError(), 6), "0.763763");

    // The race keeps the sum of its groups in each battle.
    EXPECT_EQ(EntriesOf(Race(0).shipsKept), (Entries{{20, 10}}));
}

// The nearest rank moves at exactly 5 % of the battles: 1 of 20 is the 5th percentile,
// 1 of 21 is below it.
TEST_F(Figures, PercentileRanks)
{
    CValueCounts values;
    for (int i = 0; i < 19; ++i)
        values.Add(10);
    values.Add(0);
    EXPECT_EQ(values.Distribution().Percentile(5), 0);
    EXPECT_EQ(values.Distribution().Percentile(50), 10);
    values.Add(10);
    EXPECT_EQ(values.Distribution().Percentile(5), 10);

    const CDistribution one = Of({7});
    EXPECT_EQ(one.Percentile(5), 7);
    EXPECT_EQ(one.Percentile(95), 7);
    EXPECT_FALSE(one.HasStandardError());
    EXPECT_TRUE(CDistribution().Empty());
}

// Published 95 % Wilson score intervals (four decimals): the usual 0, 5 and 10 of 10,
// and examples of Newcombe's comparison of intervals for a proportion.
TEST(WilsonInterval, PublishedValues)
{
    struct Case {
        int successes, trials;
        const char* low;
        const char* high;
    };
    for (const Case& c : {Case{0, 10, "0.0000", "0.2775"}, Case{5, 10, "0.2366", "0.7634"},
                          Case{10, 10, "0.7225", "1.0000"}, Case{81, 263, "0.2553", "0.3662"},
                          Case{15, 148, "0.0624", "0.1605"}, Case{1, 29, "0.0061", "0.1718"}}) {
        const CInterval interval = WilsonInterval(c.successes, c.trials);
        EXPECT_EQ(Fixed(interval.low, 4), c.low) << c.successes << " of " << c.trials;
        EXPECT_EQ(Fixed(interval.high, 4), c.high) << c.successes << " of " << c.trials;
    }
    // The ends at none and at all are exact.
    EXPECT_EQ(WilsonInterval(0, 1000).low, 0.0);
    EXPECT_EQ(WilsonInterval(1000, 1000).high, 1.0);
}

TEST_F(Figures, SurvivalOfARace)
{
    Record({{0, 0}, {5}}, 6);
    Record({{3, 0}, {0}}, 4);
    const CSurvival zorg = Race(0).survival;
    EXPECT_EQ(zorg.survived, 4);
    EXPECT_EQ(zorg.battles, 10);
    EXPECT_EQ(zorg.probability, 0.4);
    EXPECT_EQ(zorg.interval.low, WilsonInterval(4, 10).low);
    EXPECT_EQ(zorg.interval.high, WilsonInterval(4, 10).high);
    EXPECT_EQ(EntriesOf(Race(0).shipsKept), (Entries{{0, 6}, {3, 4}}));
}

// A group created after two of four battles is described by the two it fought; the
// race counts the battles before it without it.
TEST_F(Figures, AGroupCreatedAfterSomeBattles)
{
    Record({{20, 10}, {5}}, 2);
    battle.CreateGroup(0, {4, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink);
    Record({{20, 10, 4}, {5}}, 1);
    Record({{20, 10, 1}, {5}}, 1);
    ASSERT_EQ(Battles(), 4);
    const CDistribution late = Group(0, 2).shipsLeft;
    EXPECT_EQ(EntriesOf(late), (Entries{{1, 1}, {4, 1}}));
    EXPECT_EQ(Group(0, 2).battles, 2);
    EXPECT_EQ(Group(0, 2).average, 2.5) << "over the battles it fought";
    EXPECT_EQ(EntriesOf(Race(0).shipsKept), (Entries{{30, 2}, {31, 1}, {34, 1}}));

    battle.ClearStatistics();
    EXPECT_TRUE(Group(0, 2).shipsLeft.Empty());
    EXPECT_TRUE(Race(0).shipsKept.Empty());
    EXPECT_TRUE(BattleFigures(battle).lengths.Empty());
}

TEST_F(Figures, BattleLengths)
{
    Record({{20, 0}, {0}}, 2, 3);
    Record({{20, 0}, {0}}, 1, 7);
    const CDistribution lengths = BattleFigures(battle).lengths;
    EXPECT_EQ(EntriesOf(lengths), (Entries{{3, 2}, {7, 1}}));
    EXPECT_EQ(lengths.Smallest(), 3);
    EXPECT_EQ(lengths.Largest(), 7);
}

// A histogram has a bar per value while they fit, and bins of equal width beyond.
TEST(DistributionBins, PerValueOrOfEqualWidth)
{
    const CDistribution d = Of({0, 2, 2, 5, 99, 100});
    using Bins = std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>>;
    auto bins = [](const std::vector<CDistribution::Bin>& from) {
        Bins out;
        for (const CDistribution::Bin& bin : from)
            out.emplace_back(bin.from, bin.to, bin.count);
        return out;
    };
    EXPECT_EQ(bins(d.Bins(0, 5, 10)),
              (Bins{{0, 0, 1}, {1, 1, 0}, {2, 2, 2}, {3, 3, 0}, {4, 4, 0}, {5, 5, 1}}));
    // 101 values in bins of 21: the last one is short.
    EXPECT_EQ(bins(d.Bins(0, 100, 5)),
              (Bins{{0, 20, 4}, {21, 41, 0}, {42, 62, 0}, {63, 83, 0}, {84, 100, 2}}));
    EXPECT_TRUE(d.Bins(5, 4, 10).empty());
}

} // namespace
