#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

#include "battle/battle.h"
#include "random/battlerandom.h"
#include "results/figures.h"
#include "results/statistics.h"
#include "tests/battlestate.h"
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
        zorg = *battle.AddRace("Zorg", sink);
        xan = *battle.AddRace("Xan", sink);
        battle.SetAtWar(zorg, xan, false);
        battle.SetAtWar(xan, zorg, false);
        battle.AddShipType({"Drone", "Zorg", 2, 1, 1, 2, 0});
        battle.AddShipType({"Gun", "Xan", 1, 1, 1, 1, 0});
        battle.CreateGroup(zorg, {10, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink);
        battle.CreateGroup(xan, {3, "Gun", 1, 1, 1, 1, std::nullopt, 0}, sink);
    }
    const CGroupStatistics& Group(int race, int index = 0) const
    {
        return battle.Statistics().races[race].groups[index];
    }
    CBattleFigures Figures() const { return BattleFigures(battle); }
    // Records a battle after which the Drones have the given ships left, having fired
    // the given shots; the Guns take no part.
    void Record(int left, long length = 2, CShotCounts counts = {})
    {
        battle.RecordBattle({{0, 0}, {-1, 3}}, length, &left, &counts);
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
    const CBattleFigures figures = Figures();
    EXPECT_EQ(figures.battles, 1);
    EXPECT_EQ(figures.averageLength, 1);
    EXPECT_EQ(figures.shortestBattle, 1);
    EXPECT_EQ(figures.longestBattle, 1);
    const CGroupFigures& drones = figures.races[zorg].groups[0];
    EXPECT_EQ(drones.average, 10);
    EXPECT_EQ(drones.minLeft, 10);
    EXPECT_EQ(drones.maxLeft, 10);
    EXPECT_EQ(drones.deviation, 0);
    EXPECT_FALSE(drones.hasHitRate);
    EXPECT_FALSE(drones.hasShieldRate);
    for (const CRaceFigures& race : figures.races) {
        EXPECT_EQ(race.survivedBattles, 1);
        EXPECT_EQ(race.survivalPercent, 100);
    }
}

TEST_F(Statistics, GroupValuesOverThreeBattles)
{
    Record(8, 3, {12, 3, 0, 0});
    Record(6, 5);
    Record(4, 4);
    EXPECT_EQ(CountsText(Group(zorg).leftCounts), " 4x1 6x1 8x1");
    EXPECT_EQ(Group(zorg).sumLeft, 18u);
    EXPECT_EQ(Group(zorg).minLeft, 4);
    EXPECT_EQ(Group(zorg).maxLeft, 8);
    const CBattleFigures figures = Figures();
    const CGroupFigures& drones = figures.races[zorg].groups[0];
    EXPECT_EQ(drones.left, 4);
    EXPECT_EQ(drones.average, 6);
    EXPECT_EQ(Fixed(drones.deviation), "1.633");
    EXPECT_EQ(Fixed(drones.hitRate, 1), "25.0");
    EXPECT_FALSE(drones.hasShieldRate);
    EXPECT_EQ(drones.shotsPerBattle, 4);
    EXPECT_EQ(drones.killsPerBattle, 1);
    EXPECT_EQ(figures.races[xan].groups[0].average, 3) << "a group that takes no part keeps its ships";
    EXPECT_EQ(battle.Statistics().lengthSum, 12);
    EXPECT_EQ(CountsText(battle.Statistics().lengthCounts), " 3x1 4x1 5x1");
    EXPECT_EQ(figures.shortestBattle, 3);
    EXPECT_EQ(figures.longestBattle, 5);
}

TEST_F(Statistics, RaceValues)
{
    Record(0); // Zorg loses everything once...
    Record(8); // ...and keeps 8 once: Av 4
    const CRaceFigures zorgFigures = Figures().races[zorg];
    EXPECT_EQ(zorgFigures.survivedBattles, 1);
    EXPECT_EQ(zorgFigures.survivalPercent, 50);
    EXPECT_EQ(zorgFigures.initialShips, 10);
    EXPECT_EQ(zorgFigures.initialMass, 50);
    EXPECT_EQ(zorgFigures.shipsLeft, 4);
    EXPECT_EQ(zorgFigures.shipsLeftPercent, 40);
    EXPECT_EQ(zorgFigures.massLeft, 20);
    EXPECT_EQ(zorgFigures.massLeftPercent, 40);
    EXPECT_EQ(CountsText(battle.Statistics().races[zorg].keptCounts), " 0x1 8x1");

    // A race that brings nothing has no percentages of what it kept, and a race added
    // after the battles has fought none.
    const int empty = *battle.AddRace("Quelt", sink);
    const CRaceFigures emptyFigures = Figures().races[empty];
    EXPECT_EQ(emptyFigures.initialShips, 0);
    EXPECT_FALSE(emptyFigures.hasShipsLeftPercent);
    EXPECT_FALSE(emptyFigures.hasMassLeftPercent);
    EXPECT_FALSE(emptyFigures.fought);
}

TEST_F(Statistics, ClearStatisticsThenOneMoreBattle)
{
    battle.SetAtWar(zorg, xan, true);
    for (int i = 0; i < 5; ++i)
        battle.Fight();
    const int left = Group(xan).left;
    const std::uint64_t revision = battle.Revision();
    battle.ClearStatistics();
    EXPECT_NE(battle.Revision(), revision);
    EXPECT_EQ(Group(xan).left, left) << "the survivors of the last battle stay";
    const CRaceTable& races = battle.Races();
    for (int r = 0; r < races.raceCount; ++r) {
        const CRaceStatistics& race = battle.Statistics().races[r];
        EXPECT_EQ(race.survivedBattles + race.battles, 0);
        for (int g = 0; g < races.races[r]->groupCount; ++g) {
            const CGroupStatistics& s = race.groups[g];
            EXPECT_EQ(s.sumLeft + s.shotsFired + s.kills + s.shotsTaken + s.shieldsHeld, 0u);
            EXPECT_EQ(s.minLeft, races.races[r]->groups[g]->ships);
            EXPECT_EQ(s.maxLeft, 0);
            EXPECT_EQ(s.leftCounts.Total(), 0u);
        }
    }
    EXPECT_EQ(battle.Statistics().battleCount, 0);
    EXPECT_EQ(battle.Statistics().lengthSum, 0);
    EXPECT_EQ(battle.Statistics().lengthCounts.Total(), 0u);
    EXPECT_EQ(battle.Statistics().shortestBattle, 2000000000);
    EXPECT_EQ(battle.Statistics().longestBattle, 0);
    const std::uint64_t cleared = battle.Revision();
    battle.ClearStatistics();
    EXPECT_EQ(battle.Revision(), cleared) << "clearing what is clear changes nothing";

    battle.Fight();
    const CGroupFigures guns = Figures().races[xan].groups[0];
    EXPECT_EQ(battle.Statistics().battleCount, 1);
    EXPECT_EQ(guns.average, guns.left);
    EXPECT_EQ(guns.minLeft, guns.left);
    EXPECT_EQ(guns.maxLeft, guns.left);
    EXPECT_EQ(guns.deviation, 0);
}

// Every figure of a group stays true of the battles it describes, whatever edits come
// between the battles.
TEST_F(Statistics, EditsKeepEveryFigureTrue)
{
    Record(8);
    Record(6);
    const CGroup& drones = *battle.Races().races[zorg]->groups[0];
    const std::string before = BattleState(battle);
    const std::uint64_t revision = battle.Revision();

    // The same values again, as an editor's OK without a change: nothing changes.
    EXPECT_FALSE(battle.SetGroup(zorg, 0, drones.Values(), drones.defence));
    EXPECT_EQ(battle.AddShipType({"Drone", "Zorg", 2, 1, 1, 2, 0}), false);
    battle.SetAtWar(zorg, xan, false);
    EXPECT_EQ(battle.Revision(), revision);
    EXPECT_EQ(BattleState(battle), before);

    // Other ships: that group's figures start again, the other groups keep theirs.
    CGroupValues values = drones.Values();
    values.ships = 20;
    EXPECT_TRUE(battle.SetGroup(zorg, 0, values, drones.defence));
    EXPECT_NE(battle.Revision(), revision);
    EXPECT_EQ(Group(zorg).battles, 0);
    EXPECT_EQ(Group(zorg).left, 20);
    EXPECT_EQ(Group(xan).battles, 2);
    EXPECT_FALSE(Figures().races[zorg].groups[0].fought);
    Record(14);
    const CGroupFigures edited = Figures().races[zorg].groups[0];
    EXPECT_EQ(edited.battles, 1);
    EXPECT_EQ(edited.average, 14);
    EXPECT_EQ(edited.minLeft, 14);
    EXPECT_EQ(edited.maxLeft, 14);
    EXPECT_EQ(edited.deviation, 0);
    EXPECT_EQ(Figures().battles, 3);

    // A group created after some battles is described by the battles it fought; a
    // changed design starts its groups' figures again.
    battle.CreateGroup(xan, {4, "Gun", 1, 1, 1, 1, std::nullopt, 0}, sink);
    battle.Fight();
    battle.Fight();
    EXPECT_EQ(Figures().races[xan].groups[1].battles, 2);
    EXPECT_EQ(Figures().races[xan].groups[1].average, 4);
    EXPECT_EQ(Figures().races[xan].groups[0].battles, 5);
    battle.AddShipType({"Gun", "Xan", 1, 2, 1, 1, 0});
    EXPECT_EQ(Group(xan, 0).battles + Group(xan, 1).battles, 0);
    EXPECT_EQ(Group(zorg).battles, 3);
}

// Two groups of 2 000 000 000 ships over three battles: sums far beyond 32 bits.
TEST_F(Statistics, CountsBeyondThirtyTwoBits)
{
    battle.CreateGroup(zorg, {2000000000, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink);
    battle.CreateGroup(zorg, {2000000000, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink);
    for (int i = 0; i < 3; ++i)
        battle.Fight();
    EXPECT_EQ(Group(zorg, 1).sumLeft, 6000000000u);
    const CRaceFigures figures = Figures().races[zorg];
    EXPECT_EQ(figures.initialShips, 4000000010);
    EXPECT_EQ(figures.shipsLeft, 4000000010);
    EXPECT_EQ(figures.shipsLeftPercent, 100);
    EXPECT_EQ(figures.groups[1].deviation, 0);
}

// What the battles are kept in grows with the values seen, never with the battles.
TEST_F(Statistics, MemoryDoesNotGrowWithBattles)
{
    CBattleRandom random;
    CBattle example(random);
    example.AddRace("Zorg", sink);
    example.AddRace("Xan", sink);
    example.AddShipType({"Fighter", "Zorg", 2, 1, 1.5, 1, 0});
    example.AddShipType({"Cruiser", "Xan", 5, 2, 2, 3, 0});
    example.CreateGroup(0, {30, "Fighter", 1, 1.2, 1, 1, std::nullopt, 0}, sink);
    example.CreateGroup(0, {12, "Fighter", 1, 1, 1.5, 1, std::nullopt, 0}, sink);
    example.CreateGroup(1, {9, "Cruiser", 1, 1, 1, 1, std::nullopt, 0}, sink);
    const auto stored = [&example] {
        const CBattleStatistics& s = example.Statistics();
        std::size_t values = s.lengthCounts.StoredValues();
        for (const CRaceStatistics& race : s.races) {
            values += race.keptCounts.StoredValues();
            for (const CGroupStatistics& group : race.groups)
                values += group.leftCounts.StoredValues();
        }
        return values;
    };
    for (int i = 0; i < 2000; ++i)
        example.Fight();
    const std::size_t after2000 = stored();
    for (int i = 0; i < 18000; ++i)
        example.Fight();
    EXPECT_EQ(example.Statistics().battleCount, 20000);
    // Ships left run from 0 to a group's ships, a race's kept ships to the sum of its
    // groups', the lengths to the longest battle: that bounds the values (twice over, for
    // the room a window keeps to grow into), however many battles are fought.
    std::size_t bound = static_cast<std::size_t>(example.Statistics().longestBattle) * 2;
    for (const auto& race : example.Races().races) {
        std::size_t raceShips = 0;
        for (const auto& group : race->groups) {
            bound += 2 * (static_cast<std::size_t>(group->ships) + 1);
            raceShips += static_cast<std::size_t>(group->ships);
        }
        bound += 2 * (raceShips + 1);
    }
    EXPECT_LE(after2000, bound);
    EXPECT_LE(stored(), bound);
}

// Counts per value hold what they were given in any order and from any side, and
// merged counts equal the counts of everything.
TEST(ValueCounts, AddInAnyOrderAndMerge)
{
    std::mt19937 random(7);
    CValueCounts all;
    CValueCounts first;
    CValueCounts second;
    std::map<std::int64_t, std::int64_t> expected;
    for (int i = 0; i < 3000; ++i) {
        // Mostly near each other, now and then far away, even beyond the dense window.
        const std::int64_t value = i % 500 == 0 ? static_cast<std::int64_t>(random()) * 4096
                                                : 1000 - static_cast<std::int64_t>(random() % 300) - i / 10;
        all.Add(value);
        (i % 3 == 0 ? first : second).Add(value);
        ++expected[value];
    }
    first.Merge(second);
    std::string text;
    for (const auto& [value, count] : expected)
        text += " " + std::to_string(value) + "x" + std::to_string(count);
    EXPECT_EQ(CountsText(all), text);
    EXPECT_EQ(CountsText(first), text);
    EXPECT_EQ(all.Total(), 3000u);
}

// The correctly rounded deviation, checked against exact integer arithmetic: y is the
// nearest double to s when the midpoints around it bracket s, that is
// (y - half an ulp)² n² <= D <= (y + half an ulp)² n² with D = n Σx² - (Σx)².
TEST(ExactDeviation, IsTheNearestDouble)
{
    __extension__ using Wide = unsigned __int128;
    std::mt19937 random(3);
    int checked = 0;
    for (int set = 0; set < 2000; ++set) {
        const int n = 1 + static_cast<int>(random() % 60);
        std::uint64_t sum = 0;
        std::uint64_t squares = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t x = random() % (set % 2 == 0 ? 10 : 3000);
            sum += x;
            squares += x * x;
        }
        const double y = ExactDeviation(n, CWideCount{sum, 0}, CWideCount{squares, 0});
        const Wide d = static_cast<Wide>(n) * squares - static_cast<Wide>(sum) * sum;
        if (d == 0) {
            EXPECT_EQ(y, 0);
            continue;
        }
        // y = m 2^e with m of 53 bits; the midpoints are (2m ± 1) 2^(e-1).
        int e = 0;
        const auto m = static_cast<std::uint64_t>(std::ldexp(std::frexp(y, &e), 53));
        e -= 53;
        ASSERT_LT(e, 0);
        const int shift = -2 * (e - 1); // D 2^shift against (2m ± 1)² n²: both below 2^122 here
        const Wide scaled = d << shift;
        const Wide n2 = static_cast<Wide>(n) * static_cast<Wide>(n);
        EXPECT_LE(scaled, static_cast<Wide>(2 * m + 1) * (2 * m + 1) * n2) << set;
        EXPECT_GE(scaled, static_cast<Wide>(2 * m - 1) * (2 * m - 1) * n2) << set;
        ++checked;
    }
    EXPECT_GT(checked, 1500);
    // By hand: 8, 6, 4 deviate by 1.633; 0, 0, 4, 4 by exactly 2; equal values by 0.
    EXPECT_EQ(Fixed(ExactDeviation(3, CWideCount{18, 0}, CWideCount{116, 0})), "1.633");
    EXPECT_EQ(ExactDeviation(4, CWideCount{8, 0}, CWideCount{32, 0}), 2);
    EXPECT_EQ(ExactDeviation(2, CWideCount{2, 0}, CWideCount{2, 0}), 0);
}

} // namespace
