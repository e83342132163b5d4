// The exact odds checked three ways: against odds worked out by hand, against a tree of
// every draw of the tiniest battles, and against seeded battles fought by the engine.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "analysis/exactodds.h"
#include "battle/battle.h"
#include "engine/combatsetup.h"
#include "forces/shipmath.h"
#include "results/figures.h"
#include "runs/batchrunner.h"
#include "tests/exactbattles.h"

namespace {

using namespace exact;

constexpr int kDraws = 32768;

// Draws of 32768 that kill at these ratios, by hand: a draw n kills when
// (n mod 20000 - 10000) × 0.0001 < log4(ratio), and n mod 20000 takes the values below
// 12768 twice. Ratio 1.5: log4 = 0.29248, n mod 20000 up to 12924, 12925 + 12768 draws.
// Ratio 0.75: log4 = -0.20752, up to 7924, 7925 twice.
constexpr int kKillsAt1_5 = 25693;
constexpr int kKillsAt0_75 = 15850;

// The exact odds leave out no more than their error bound and add nothing: a probability
// lies between the true one less the bound and the true one (give or take rounding).
void ExpectWithinBound(double odds, double truth, double bound, const std::string& what = {})
{
    EXPECT_LE(odds, truth + 1e-12) << what;
    EXPECT_GE(odds, truth - bound - 1e-12) << what;
}

const CExactGroupOdds& GroupOdds(const CExactOdds& odds, int race, int group = 0)
{
    return odds.races[race].groups[group];
}

TEST(ExactOdds, HandCountsOfKillingDrawsAreTheKillTestsCounts)
{
    CForces forces({{"A", 1, TechForRatio(1.5)}, {"B", 1, TechForRatio(0.75)}});
    const CGroup& a = *forces.battle.Races().races[0]->groups[0];
    const CGroup& b = *forces.battle.Races().races[1]->groups[0];
    int killsByA = 0;
    int killsByB = 0;
    for (int n = 0; n < kDraws; ++n) {
        killsByA += std::pow(kKillBase, ExponentOf(n)) < Attack(a.weaponsTech, 1) / KillDefence(b);
        killsByB += std::pow(kKillBase, ExponentOf(n)) < Attack(b.weaponsTech, 1) / KillDefence(a);
    }
    EXPECT_EQ(killsByA, kKillsAt1_5);
    EXPECT_EQ(killsByB, kKillsAt0_75);
}

// One ship against one: each round one of the two fires first (a draw mod 2); a kill
// ends the battle before the other fires, a shot the shields hold lets it fire back.
TEST(ExactOdds, DuelOfUnequalShipsIsTheSeriesOfItsRounds)
{
    CForces forces({{"A", 1, TechForRatio(1.5)}, {"B", 1, TechForRatio(0.75)}});
    const CExactOdds odds = ComputeExactOdds(forces.battle);
    ASSERT_TRUE(odds.Complete());
    const double pa = static_cast<double>(kKillsAt1_5) / kDraws;
    const double pb = static_cast<double>(kKillsAt0_75) / kDraws;
    const double aWins = pa * (2 - pb) / 2;
    const double bWins = pb * (2 - pa) / 2;
    const double onward = (1 - pa) * (1 - pb);
    ExpectWithinBound(odds.races[0].survival, aWins / (1 - onward), odds.errorBound);
    ExpectWithinBound(odds.races[1].survival, bWins / (1 - onward), odds.errorBound);
    for (int k = 1; k <= 6; ++k)
        ExpectWithinBound(odds.lengths.ProbabilityOf(k + 1), std::pow(onward, k - 1) * (1 - onward),
                          odds.errorBound, "length " + std::to_string(k + 1));
    EXPECT_NEAR(GroupOdds(odds, 0).shotsFired, (1 - pb / 2) / (1 - onward), 1e-9);
    EXPECT_NEAR(GroupOdds(odds, 0).kills, odds.races[0].survival, 1e-9);
    EXPECT_LE(odds.errorBound, 1e-9);
    EXPECT_NEAR(odds.lengths.Mass() + odds.errorBound, 1, 1e-12);
}

TEST(ExactOdds, GroupsThatCannotDamageEndTheBattleAfterOneRound)
{
    // Ratio 0.2 is below what can damage: both fire their turn and hold their guns.
    CForces forces({{"A", 3, TechForRatio(0.2)}, {"B", 2, TechForRatio(0.2)}});
    const CExactOdds odds = ComputeExactOdds(forces.battle);
    ASSERT_TRUE(odds.Complete());
    EXPECT_DOUBLE_EQ(odds.lengths.ProbabilityOf(2), 1);
    EXPECT_DOUBLE_EQ(GroupOdds(odds, 0).left.ProbabilityOf(3), 1);
    EXPECT_DOUBLE_EQ(GroupOdds(odds, 1).left.ProbabilityOf(2), 1);
    EXPECT_DOUBLE_EQ(GroupOdds(odds, 0).shotsFired, 0);
    EXPECT_EQ(odds.errorBound, 0);
}

TEST(ExactOdds, GroupThatCannotDamageLosesAShipEveryRound)
{
    // B's one gun kills every time (A has no shields); A never fires.
    CForces forces({{"A", 2, TechForRatio(0.2), 1, 0}, {"B", 1, TechForRatio(1.5)}});
    const CExactOdds odds = ComputeExactOdds(forces.battle);
    ASSERT_TRUE(odds.Complete());
    EXPECT_DOUBLE_EQ(odds.lengths.ProbabilityOf(3), 1);
    EXPECT_DOUBLE_EQ(odds.races[0].survival, 0);
    EXPECT_DOUBLE_EQ(odds.races[1].survival, 1);
    EXPECT_DOUBLE_EQ(GroupOdds(odds, 1).shotsFired, 2);
    EXPECT_DOUBLE_EQ(GroupOdds(odds, 0).shotsTaken, 2);
}

// A at war with B, B at peace with A and unarmed: A's one ship fires once a round at
// B's two until both are gone, which takes k rounds with probability
// (k - 1) p^2 (1 - p)^(k - 2).
TEST(ExactOdds, OneSidedWarIsANegativeBinomial)
{
    CForces forces({{"A", 1, TechForRatio(1.5)}, {"B", 2, 0}});
    forces.Peace("B", "A");
    const CExactOdds odds = ComputeExactOdds(forces.battle);
    ASSERT_TRUE(odds.Complete());
    const double p = static_cast<double>(kKillsAt1_5) / kDraws;
    for (int k = 2; k <= 10; ++k)
        ExpectWithinBound(odds.lengths.ProbabilityOf(k + 1), (k - 1) * p * p * std::pow(1 - p, k - 2),
                          odds.errorBound, "length " + std::to_string(k + 1));
    ExpectWithinBound(odds.races[0].survival, 1, odds.errorBound);
    ExpectWithinBound(GroupOdds(odds, 1).left.ProbabilityOf(0), 1, odds.errorBound);
    EXPECT_NEAR(GroupOdds(odds, 0).shotsFired, 2 / p, 1e-7);
}

TEST(ExactOdds, BattleWithoutParticipantsKeepsEveryShipForCertain)
{
    CForces forces({{"A", 4, 1}, {"B", 3, 1}});
    forces.Peace("A", "B").Peace("B", "A");
    const CExactOdds odds = ComputeExactOdds(forces.battle);
    ASSERT_TRUE(odds.Complete());
    EXPECT_EQ(odds.lengths.Entries().size(), 1u);
    EXPECT_EQ(odds.lengths.ProbabilityOf(1), 1);
    EXPECT_EQ(GroupOdds(odds, 0).left.ProbabilityOf(4), 1);
    EXPECT_EQ(odds.races[1].kept.ProbabilityOf(3), 1);
    EXPECT_EQ(odds.races[1].survival, 1);
}

TEST(ExactOdds, StopsWithTheReasonWhenTheBudgetIsSpent)
{
    CForces forces({{"A", 12, TechForRatio(1.5)}, {"B", 12, TechForRatio(0.75)}});
    CExactBudget budget;
    budget.states = 500;
    const CExactOdds few = ComputeExactOdds(forces.battle, budget);
    EXPECT_EQ(few.stop, ExactStop::States);
    EXPECT_TRUE(few.races.empty());
    // The bound, (13 × 14 / 2)^2 + 13^2 states, is beyond 64 times the budget of 100.
    budget.states = 100;
    EXPECT_EQ(EstimateExactStates(forces.battle), 8450);
    EXPECT_EQ(ComputeExactOdds(forces.battle, budget).stop, ExactStop::Estimate);

    budget = CExactBudget();
    budget.memoryBytes = 4096;
    EXPECT_EQ(ComputeExactOdds(forces.battle, budget).stop, ExactStop::Memory);
    budget = CExactBudget();
    budget.rounds = 3;
    EXPECT_EQ(ComputeExactOdds(forces.battle, budget).stop, ExactStop::Rounds);
    budget = CExactBudget();
    budget.work = 100;
    EXPECT_EQ(ComputeExactOdds(forces.battle, budget).stop, ExactStop::Work);

    // A ship of very many guns: its shots the shields hold die out as mass too small to
    // follow, and the odds are complete.
    CForces guns({{"A", 1, TechForRatio(0.3), 2'000'000'000}, {"B", 2, TechForRatio(1.0)}});
    const CExactOdds volley = ComputeExactOdds(guns.battle);
    EXPECT_TRUE(volley.Complete());
    EXPECT_LE(volley.errorBound, 1e-9);

    const std::atomic<bool> cancel{true};
    budget = CExactBudget();
    budget.cancel = &cancel;
    EXPECT_EQ(ComputeExactOdds(forces.battle, budget).stop, ExactStop::Cancelled);

    CForces crowd({{"A", 20000, 1}, {"B", 12769, 1}});
    EXPECT_EQ(ComputeExactOdds(crowd.battle).stop, ExactStop::TooManyShips);
}

// ---- Every draw of the tiniest battles -------------------------------------------------

// The rules walked literally as a tree: at every draw all 32768 values are tried, each
// with its weight, and every branch is followed on its own (nothing merged) until its
// battle ends or its probability falls below the cut. A refused target is drawn again
// until accepted, so its values are the geometric series of the accepted ones.
class CDrawTree {
public:
    explicit CDrawTree(const CBattle& battle) : battle_(battle), setup_(battle.Races())
    {
        armedRace_.assign(MAX_RACE, false);
        for (int p = 0; p < setup_.count; ++p)
            if (Group(p).weaponsTech > 0)
                armedRace_[setup_.races[p]] = true;
        left.resize(setup_.count);
        if (setup_.count > 0)
            Round(setup_.startLeft, 1, 1.0);
    }

    std::map<long, double> lengths;
    std::vector<std::map<int, double>> left;
    double cut = 0;

private:
    static constexpr double kCutBelow = 1e-12;

    const CGroup& Group(int p) const { return *setup_.participants[p]; }

    // How many of the draws walk into each entry (r = n mod total).
    const std::vector<int>& Walks(const std::vector<int>& counts)
    {
        const auto known = walks_.find(counts);
        if (known != walks_.end())
            return known->second;
        int total = 0;
        for (const int c : counts)
            total += c;
        std::vector<int> into(counts.size(), 0);
        for (int n = 0; n < kDraws; ++n) {
            int r = n % total;
            std::size_t i = 0;
            while (r >= counts[i])
                r -= counts[i++];
            ++into[i];
        }
        return walks_[counts] = into;
    }

    bool Valid(int a, int t) const
    {
        const int ra = setup_.races[a];
        const int rt = setup_.races[t];
        return battle_.AtWar(ra, rt) != 0 || (battle_.AtWar(rt, ra) != 0 && armedRace_[rt]);
    }

    bool HasTarget(int a, const std::vector<int>& ships) const
    {
        for (int t = 0; t < setup_.count; ++t)
            if (ships[t] > 0 && CanDamage(Group(a), Group(t)) && Valid(a, t))
                return true;
        return false;
    }

    static bool CanDamage(const CGroup& attacker, const CGroup& target)
    {
        return HasGuns(*attacker.type) && CanDamageWith(Attack(attacker.weaponsTech, attacker.type->weapons),
                                                        KillDefence(target), DamageDefence(target));
    }

    int KillingDraws(int a, int t)
    {
        const auto known = kills_.find({a, t});
        if (known != kills_.end())
            return known->second;
        const CGroup& attacker = Group(a);
        const CGroup& target = Group(t);
        if (!HasGuns(*attacker.type))
            return 0;
        if (KillDefence(target) == 0)
            return kDraws;
        const double ratio = Attack(attacker.weaponsTech, attacker.type->weapons) / KillDefence(target);
        int draws = 0;
        for (int n = 0; n < kDraws; ++n)
            draws += std::pow(kKillBase, ExponentOf(n)) < ratio;
        return kills_[{a, t}] = draws;
    }

    // Of the draws n, how many give n mod ships below unfired.
    int NotFired(int ships, int unfired)
    {
        const auto known = notFired_.find({ships, unfired});
        if (known != notFired_.end())
            return known->second;
        int draws = 0;
        for (int n = 0; n < kDraws; ++n)
            draws += n % ships < unfired;
        return notFired_[{ships, unfired}] = draws;
    }

    void Round(const std::vector<int>& ships, long round, double mass)
    {
        std::vector<int> unfired(ships.size());
        for (int p = 0; p < setup_.count; ++p)
            unfired[p] = Group(p).weaponsTech > 0 ? ships[p] : 0;
        Fire(ships, unfired, round, mass);
    }

    void Fire(const std::vector<int>& ships, const std::vector<int>& unfired, long round, double mass)
    {
        if (mass < kCutBelow) {
            cut += mass;
            return;
        }
        if (std::all_of(unfired.begin(), unfired.end(), [](int u) { return u == 0; })) {
            EndRound(ships, round, mass);
            return;
        }
        const std::vector<int> into = Walks(unfired); // a copy: the recursion adds walks
        for (int a = 0; a < setup_.count; ++a) {
            if (into[a] == 0)
                continue;
            std::vector<int> after = unfired;
            --after[a];
            Gun(ships, after, a, 0, round, mass * into[a] / kDraws);
        }
    }

    void Gun(const std::vector<int>& ships, const std::vector<int>& unfired, int a, int gun, long round,
             double mass)
    {
        if (gun >= Group(a).type->attacks || !HasTarget(a, ships)) {
            Fire(ships, unfired, round, mass);
            return;
        }
        const std::vector<int> into = Walks(ships);
        int accepted = 0;
        for (int t = 0; t < setup_.count; ++t)
            accepted += Valid(a, t) ? into[t] : 0;
        for (int t = 0; t < setup_.count; ++t) {
            if (into[t] == 0 || !Valid(a, t))
                continue;
            const double shot = mass * into[t] / accepted;
            const int kills = KillingDraws(a, t);
            if (kills < kDraws)
                Gun(ships, unfired, a, gun + 1, round, shot * (kDraws - kills) / kDraws);
            if (kills == 0)
                continue;
            const int notFired = NotFired(ships[t], unfired[t]);
            std::vector<int> fewer = ships;
            --fewer[t];
            const double killed = shot * kills / kDraws;
            if (notFired < kDraws)
                Gun(fewer, unfired, a, gun + 1, round, killed * (kDraws - notFired) / kDraws);
            if (notFired > 0) {
                std::vector<int> unfiredFewer = unfired;
                --unfiredFewer[t];
                Gun(fewer, unfiredFewer, a, gun + 1, round, killed * notFired / kDraws);
            }
        }
    }

    void EndRound(const std::vector<int>& ships, long round, double mass)
    {
        for (int a = 0; a < setup_.count; ++a) {
            if (Group(a).weaponsTech > 0 && ships[a] > 0 && HasTarget(a, ships)) {
                Round(ships, round + 1, mass);
                return;
            }
        }
        lengths[round + 1] += mass;
        for (int p = 0; p < setup_.count; ++p)
            left[p][ships[p]] += mass;
    }

    const CBattle& battle_;
    CCombatSetup setup_;
    std::vector<bool> armedRace_;
    // The counts of draws, each worked out once from all 32768 of them.
    std::map<std::vector<int>, std::vector<int>> walks_;
    std::map<std::pair<int, int>, int> kills_;
    std::map<std::pair<int, int>, int> notFired_;
};

struct CTinyBattle {
    const char* name;
    std::vector<CForce> forces;
    std::vector<std::pair<const char*, const char*>> peace; // from, to
};

void PrintTo(const CTinyBattle& battle, std::ostream* out)
{
    *out << battle.name;
}

class ExactOddsAgainstEveryDraw : public ::testing::TestWithParam<CTinyBattle> {};

TEST_P(ExactOddsAgainstEveryDraw, GivesTheTreesProbabilities)
{
    CForces forces(GetParam().forces);
    for (const auto& [from, to] : GetParam().peace)
        forces.Peace(from, to);
    const CExactOdds odds = ComputeExactOdds(forces.battle);
    ASSERT_TRUE(odds.Complete());
    EXPECT_LE(static_cast<double>(odds.peakStates), EstimateExactStates(forces.battle));
    const CDrawTree tree(forces.battle);
    const double tolerance = tree.cut + odds.errorBound + 1e-12;
    for (const auto& [length, probability] : tree.lengths)
        EXPECT_NEAR(odds.lengths.ProbabilityOf(length), probability, tolerance) << "length " << length;
    EXPECT_NEAR(odds.lengths.Mass(), 1 - tree.cut, tolerance);
    // Participants are the groups in race and group order here.
    std::vector<const CExactGroupOdds*> groups;
    for (const CExactRaceOdds& race : odds.races)
        for (const CExactGroupOdds& group : race.groups)
            groups.push_back(&group);
    ASSERT_EQ(groups.size(), tree.left.size());
    for (std::size_t p = 0; p < tree.left.size(); ++p)
        for (const auto& [ships, probability] : tree.left[p])
            EXPECT_NEAR(groups[p]->left.ProbabilityOf(ships), probability, tolerance)
                << "participant " << p << ", " << ships << " ships left";
}

INSTANTIATE_TEST_SUITE_P(
    TiniestBattles, ExactOddsAgainstEveryDraw,
    ::testing::Values(
        CTinyBattle{"Duel", {{"A", 1, TechForRatio(1.5)}, {"B", 1, TechForRatio(0.75)}}, {}},
        // Three ships: the draws mod 3 favour the first two remainders.
        CTinyBattle{"TwoAgainstOne", {{"A", 2, TechForRatio(0.75)}, {"B", 1, TechForRatio(1.5)}}, {}},
        // Two guns a ship: the second gun looks for a target again.
        CTinyBattle{"TwoGuns", {{"A", 1, TechForRatio(0.75), 2}, {"B", 2, TechForRatio(1.5), 1, 0}}, {}},
        // Two groups of one race: B's draws walk them in table order, A's refuse both.
        CTinyBattle{"OneRaceTwoGroups",
                    {{"A", 1, TechForRatio(1.5)}, {"A", 1, 0}, {"B", 1, TechForRatio(0.75), 1, 0}},
                    {}},
        // C is at peace with A, but A is at war with it and armed, so C shoots back; B
        // is unarmed, and draws that fall on C's ship when C shoots are drawn again.
        CTinyBattle{"ThreeRaces",
                    {{"A", 1, TechForRatio(1.5)}, {"B", 1, 0}, {"C", 1, TechForRatio(0.75), 1, 0}},
                    {{"C", "A"}, {"B", "C"}, {"C", "B"}}}),
    [](const ::testing::TestParamInfo<CTinyBattle>& info) { return std::string(info.param.name); });

// ---- Battles fought ---------------------------------------------------------------------

struct CFoughtBattle {
    const char* name;
    std::vector<CForce> forces;
    std::vector<std::pair<const char*, const char*>> peace;
};

// Battles fought from seed 1, each drawing from a stream of its own: the same battles
// every run, so the test cannot flake; a fault in the odds of a few per thousand stands
// out far beyond the significance at this many battles.
constexpr int kBattlesFought = 200000;

void PrintTo(const CFoughtBattle& battle, std::ostream* out)
{
    *out << battle.name;
}

class ExactOddsAgainstBattles : public ::testing::TestWithParam<CFoughtBattle> {};

TEST_P(ExactOddsAgainstBattles, AgreeWithSeededBattles)
{
    CForces forces(GetParam().forces);
    for (const auto& [from, to] : GetParam().peace)
        forces.Peace(from, to);
    const CExactOdds odds = ComputeExactOdds(forces.battle);
    ASSERT_TRUE(odds.Complete());
    CBatchRunner(forces.battle, kBattlesFought, 1, 1).Run();
    const CRaceTable& table = forces.battle.Races();
    const CBattleFigures figures = BattleFigures(forces.battle);
    int freedom = 0;
    const double lengthChi = ChiSquare(odds.lengths, figures.lengths, freedom);
    if (freedom > 0) {
        EXPECT_LT(lengthChi, ChiSquareQuantile(freedom)) << "lengths, " << freedom << " degrees";
    }
    for (int r = 0; r < table.raceCount; ++r) {
        const CRace& race = *table.races[r];
        const double p = odds.races[r].survival;
        const double fought = figures.races[r].survival.probability;
        if (p > 0 && p < 1) {
            EXPECT_LT(std::abs(fought - p) / std::sqrt(p * (1 - p) / kBattlesFought), kTwoSidedNormalQuantile)
                << race.name << " survives in " << fought << " of the battles, exactly " << p;
        }
        for (int g = 0; g < race.groupCount; ++g) {
            const double chi =
                ChiSquare(GroupOdds(odds, r, g).left, figures.races[r].groups[g].shipsLeft, freedom);
            if (freedom > 0) {
                EXPECT_LT(chi, ChiSquareQuantile(freedom))
                    << race.name << " group " << g + 1 << ", " << freedom << " degrees";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallBattles, ExactOddsAgainstBattles,
    ::testing::Values(
        CFoughtBattle{"Duel", {{"A", 1, TechForRatio(1.5)}, {"B", 1, TechForRatio(0.75)}}, {}},
        CFoughtBattle{"FiveAgainstFour", {{"A", 5, TechForRatio(0.75)}, {"B", 4, TechForRatio(1.5)}}, {}},
        CFoughtBattle{"Raid",
                      {{"A", 3, TechForRatio(1.5), 2}, {"B", 2, 0}, {"C", 3, TechForRatio(0.75), 1, 0}},
                      {{"C", "A"}, {"B", "C"}, {"C", "B"}}}),
    [](const ::testing::TestParamInfo<CFoughtBattle>& info) { return std::string(info.param.name); });

} // namespace
