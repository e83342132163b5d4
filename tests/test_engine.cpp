#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <random>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "engine/combatengine.h"
#include "engine/combatsetup.h"
#include "engine/killpowers.h"
#include "engine/threatcover.h"
#include "forces/shipmath.h"
#include "random/battlerandom.h"
#include "results/figures.h"
#include "tests/battle_suite.h"
#include "tests/battlestate.h"
#include "tests/exactratio.h"
#include "tests/killformulas.h"
#include "tests/literal_fight.h"
#include "tests/recordingsink.h"
#include "tests/testutil.h"
#include "textio/combatlog.h"
#include "textio/reader.h"

namespace {

std::uint32_t StateAfter(std::uint32_t state, int draws)
{
    for (int i = 0; i < draws; ++i)
        CBattleRandom::Step(state);
    return state;
}

// Battles small enough to follow by hand. Races are at war with each other unless a
// test makes peace; designs and groups are added per test.
class Engine : public ::testing::Test {
protected:
    int Race(const std::string& name) { return *battle.AddRace(name, sink); }
    void Peace(int race, int with) { battle.SetAtWar(race, with, false); }
    void Design(const std::string& race, const std::string& name, double drive, int attacks, double weapons,
                double shields, double cargo = 0)
    {
        battle.AddShipType({name, race, drive, attacks, weapons, shields, cargo});
    }
    // A group's statistics, found again whenever they are read.
    struct GroupAt {
        const CBattle* battle;
        int race;
        int group;
        const CGroupStatistics* operator->() const { return &battle->Statistics().races[race].groups[group]; }
        const CGroupStatistics& operator*() const { return *operator->(); }
        const CGroup& Forces() const { return *battle->Races().races[race]->groups[group]; }
    };
    // Changes the group's values as an editor would, keeping its defence.
    template <class Change> void Edit(const GroupAt& at, Change change)
    {
        CGroupValues values = at.Forces().Values();
        change(values);
        battle.SetGroup(at.race, at.group, values, at.Forces().defence);
    }
    GroupAt Group(int race, int ships, const std::string& design, double weaponsTech, double shieldsTech = 1)
    {
        const std::optional<int> g =
            battle.CreateGroup(race, {ships, design, 1, weaponsTech, shieldsTech, 1, std::nullopt, 0}, sink);
        EXPECT_TRUE(g) << design;
        return {&battle, race, g.value()};
    }
    std::string FightWithLog()
    {
        const std::string path = (TestDir() / "combat.log").string();
        EXPECT_EQ(Fight(battle, true, path).result, FightResult::Fought);
        return ReadTestFile(path);
    }
    int Length() const { return battle.Statistics().longestBattle; }

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
};

TEST_F(Engine, NobodyTakesPartAtPeace)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Peace(zorg, xan);
    Peace(xan, zorg);
    Design("Zorg", "Gun", 1, 1, 1, 0);
    Design("Xan", "Gun", 1, 1, 1, 0);
    GroupAt zorgGuns = Group(zorg, 3, "Gun", 1);
    GroupAt xanGuns = Group(xan, 2, "Gun", 1);

    EXPECT_EQ(FightWithLog(), "");
    EXPECT_EQ(zorgGuns->left, 3);
    EXPECT_EQ(xanGuns->left, 2);
    EXPECT_EQ(battle.Statistics().lengthSum, 1);
    EXPECT_EQ(battle.Statistics().shortestBattle, 1);
    EXPECT_EQ(battle.Statistics().races[zorg].survivedBattles, 1);
    EXPECT_EQ(battle.Statistics().races[xan].survivedBattles, 1);
    EXPECT_EQ(random.state, 1u) << "no draw";
}

// One gun against one box at ratio 0.5 (a shot kills when the draw mod 20000 is below
// 5000), from the state 9, whose draws are 68, 6151, 18175, 22398, 3382, 14369, 3609, 5940:
//   round 1: 68 chooses the gun (the only ship with a shot); 6151 is odd, the box (the
//     gun is entry 0 of the two ships); 18175 is no kill: shields.
//   round 2: 22398 chooses the gun; 3382 is even, the gun itself, not a valid target, so
//     draw again; 14369 is the box; 3609 kills it; 5940 mod 1 is not below the box's 0
//     unfired shots. Nothing is left to shoot at: the battle ends, length 3.
TEST_F(Engine, DuelFollowedDrawByDraw)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Peace(xan, zorg);
    Design("Zorg", "Gun", 1, 1, 4.14, 0);
    Design("Xan", "Box", 19, 0, 0, 8); // mass 27: defence 8.286
    GroupAt gun = Group(zorg, 1, "Gun", 1);
    GroupAt box = Group(xan, 1, "Box", 0);
    random.state = 9;

    const std::string tables[] = {
        "  1  Box                    1.00   0.00   1.00   1.00 -        0.00     1\n",
        "  1  Box                    1.00   0.00   1.00   1.00 -        0.00     0\n"};
    std::string expected;
    for (int round = 1; round <= 2; ++round) {
        expected += "\nCombat Round : " + std::to_string(round) + "\n";
        expected +=
            round == 1 ? "Zorg Gun fires on Xan Box : Shields\n" : "Zorg Gun fires on Xan Box : Destroyed\n";
        expected += "\n\t\tZorg Groups\n\n"
                    "  #  T                       D      W      S      C   T         Q       L\n"
                    "  1  Gun                    1.00   1.00   1.00   1.00 -        0.00     1\n\n";
        expected += "\n\t\tXan Groups\n\n"
                    "  #  T                       D      W      S      C   T         Q       L\n" +
                    tables[round - 1] + "\n";
    }
    EXPECT_EQ(FightWithLog(), expected);
    EXPECT_EQ(random.state, StateAfter(9, 8));
    EXPECT_EQ(Length(), 3);
    EXPECT_EQ(GroupState(*gun), "1 min 1 max 1 sum 1 fired 2 kills 1 taken 0 held 0 battles 1 left 1x1");
    EXPECT_EQ(GroupState(*box), "0 min 0 max 0 sum 0 fired 0 kills 0 taken 2 held 1 battles 1 left 0x1");
    EXPECT_EQ(battle.Statistics().races[xan].survivedBattles, 0);
}

// A target of defence 0 dies to every shot without a kill-test draw: firing ship, target
// and the draw after the kill, 3 draws; a shielded target that every shot kills takes a
// fourth, the kill test's.
TEST_F(Engine, KillTestDrawsOnlyAgainstShields)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Peace(xan, zorg);
    Design("Zorg", "Gun", 1, 1, 100, 0);
    Design("Xan", "Bare", 1, 0, 0, 0);
    Design("Xan", "Plated", 1, 0, 0, 1);
    Group(zorg, 1, "Gun", 1);
    GroupAt bare = Group(xan, 1, "Bare", 0);
    battle.Fight();
    EXPECT_EQ(bare->left, 0);
    EXPECT_EQ(random.state, StateAfter(1, 3)); // 41 the gun, 18467 odd: the target

    battle.DeleteGroup(xan, 0);
    GroupAt plated = Group(xan, 1, "Plated", 0);
    random.state = 1;
    battle.Fight();
    EXPECT_EQ(plated->left, 0);
    EXPECT_EQ(random.state, StateAfter(1, 4));
}

// One-sided war: race Zorg is at war with Xan, Xan at peace with Zorg.
TEST_F(Engine, OneSidedWarAndWhoShootsBack)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Peace(xan, zorg);
    Design("Zorg", "Gun", 1, 1, 1, 1);
    Design("Zorg", "Carrier", 1, 0, 0, 0);
    Design("Xan", "Gun", 1, 1, 1, 1);
    Design("Xan", "Box", 1, 0, 0, 0);
    Design("Xan", "Wall", 1, 0, 0, 1000);

    // Only Xan armed: Xan does not fire at races that are not at war with it, and
    // unarmed Zorg is nobody's partner.
    GroupAt carrier = Group(zorg, 3, "Carrier", 0);
    GroupAt xanGun = Group(xan, 3, "Gun", 1);
    battle.Fight();
    EXPECT_EQ(Length(), 1);
    EXPECT_EQ(random.state, 1u);

    // Zorg armed too: Xan fires back at every group of Zorg, armed or not.
    GroupAt zorgGun = Group(zorg, 3, "Gun", 1);
    for (int i = 0; i < 20; ++i)
        battle.Fight();
    EXPECT_GT(zorgGun->shotsFired, 0u);
    EXPECT_GT(xanGun->shotsFired, 0u);
    EXPECT_GT(carrier->shotsTaken, 0u);
    EXPECT_GT(zorgGun->shotsTaken, 0u);

    // Xan unarmed: Zorg fires until no Xan ship that it can damage is left, and Xan never fires.
    battle.DeleteGroup(xan, 0);
    GroupAt box = Group(xan, 4, "Box", 0);
    GroupAt wall = Group(xan, 2, "Wall", 0);
    battle.ClearStatistics();
    for (int i = 0; i < 20; ++i)
        battle.Fight();
    EXPECT_EQ(box->maxLeft, 0);
    EXPECT_EQ(wall->minLeft, 2);
    EXPECT_EQ(carrier->shotsTaken + zorgGun->shotsTaken, 0u);
    EXPECT_GT(wall->shieldsHeld, 0u) << "a gun may be spent on a target it cannot hurt";
    EXPECT_EQ(wall->shotsTaken, wall->shieldsHeld);
}

// A design with no attacks (or fewer than none) is chosen as a firing ship like any
// armed group, one draw each, and fires nothing; the battle ends after the round.
TEST_F(Engine, DesignsWithoutAttacksAreChosenButFireNothing)
{
    for (const int attacks : {0, -1}) {
        battle.Clear();
        const int zorg = Race("Zorg");
        const int xan = Race("Xan");
        Design("Zorg", "Dud", 1, attacks, 5, 0);
        Design("Xan", "Box", 1, 0, 0, 0);
        GroupAt dud = Group(zorg, 2, "Dud", 1);
        GroupAt box = Group(xan, 1, "Box", 0);
        random.state = 1;
        battle.Fight();
        EXPECT_EQ(Length(), 2) << attacks;
        EXPECT_EQ(random.state, StateAfter(1, 2)) << attacks;
        EXPECT_EQ(dud->shotsFired + box->shotsTaken, 0u) << attacks;
    }
}

// Ratio 0.25 or less: no shot can kill, the attacker stops at its first gun and the
// battle ends after the round. The same for an armed group of 0 ships that is the
// only armed one (no shots at all, no draw).
TEST_F(Engine, BattlesWithoutPossibleShotsEndAfterOneRound)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Design("Zorg", "Weak", 1, 3, 1, 0);
    Design("Xan", "Box", 0, 0, 0, 1); // mass 1: defence 3.107
    GroupAt weak = Group(zorg, 3, "Weak", 0.25 * 3.107232505954);
    Group(xan, 1, "Box", 0);
    EXPECT_EQ(FightWithLog().find("fires"), std::string::npos);
    EXPECT_EQ(Length(), 2);
    EXPECT_EQ(random.state, StateAfter(1, 3)) << "one draw per firing ship";

    Edit(weak, [](CGroupValues& values) {
        values.ships = 0;
        values.weaponsTech = 1;
    });
    random.state = 1;
    battle.ClearStatistics();
    const std::string log = FightWithLog();
    EXPECT_EQ(log.substr(0, 17), "\nCombat Round : 1");
    EXPECT_EQ(log.find("Combat Round : 2"), std::string::npos);
    EXPECT_EQ(Length(), 2);
    EXPECT_EQ(random.state, 1u);
}

// A group with weaponsTech 0 is no attacker: that it could damage an enemy of defence 0
// (its attack is 0, but so is the defence) keeps no battle going.
TEST_F(Engine, UnarmedGroupsWithGunsKeepNoBattleGoing)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Peace(zorg, xan);
    Design("Zorg", "Turret", 1, 1, 1, 1000);
    Design("Zorg", "Decoy", 1, 0, 0, 0);
    Design("Xan", "Gunner", 1, 1, 1, 1000);
    Design("Xan", "Bare", 1, 0, 0, 0);
    GroupAt turret = Group(zorg, 1, "Turret", 0);
    GroupAt decoy = Group(zorg, 2, "Decoy", 0);
    Group(xan, 1, "Gunner", 1);
    GroupAt bare = Group(xan, 1, "Bare", 0);
    ASSERT_TRUE(rules::CanDamage(turret.Forces(), bare.Forces()));

    battle.Fight();
    EXPECT_EQ(decoy->left, 0);
    EXPECT_EQ(turret->left, 1);
    EXPECT_EQ(bare->left, 1);
    EXPECT_EQ(turret->shotsFired, 0u);
    EXPECT_EQ(static_cast<Counter>(Length() - 1), decoy->shotsTaken + turret->shotsTaken)
        << "the last round is the one with the last possible shot";
}

TEST_F(Engine, DetailedLogHasARoundHeadingAndTablesPerRound)
{
    ASSERT_EQ(ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", sink), ReadResult::Read);
    const std::string log = FightWithLog();
    const auto count = [&](const std::string& text) {
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    const int rounds = count("Combat Round");
    EXPECT_GT(rounds, 1);
    EXPECT_EQ(Length(), rounds + 1);
    EXPECT_EQ(count("\t\tXan Groups\n"), rounds);
    Counter shots = 0;
    for (const CRaceStatistics& race : battle.Statistics().races)
        for (const CGroupStatistics& g : race.groups)
            shots += g.shotsFired;
    EXPECT_EQ(static_cast<Counter>(count(" fires on ")), shots);
    EXPECT_EQ(static_cast<Counter>(count(" : Destroyed\n") + count(" : Shields\n")), shots);
}

TEST_F(Engine, ALogThatCannotBeOpenedStopsEverything)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Design("Zorg", "Gun", 1, 1, 1, 0);
    Design("Xan", "Gun", 1, 1, 1, 0);
    GroupAt a = Group(zorg, 3, "Gun", 1);
    GroupAt b = Group(xan, 3, "Gun", 1);
    const std::string path = (TestDir() / "missing" / "combat.log").string();
    const CLoggedFight fought = Fight(battle, true, path);
    EXPECT_EQ(fought.result, FightResult::LogNotCreated);
    EXPECT_EQ(fought.failure.error, ENOENT);
    EXPECT_EQ(fought.failure.what, path);
    EXPECT_EQ(a->left + b->left, 6);
    EXPECT_EQ(battle.Statistics().battleCount, 0);
    EXPECT_EQ(a->battles, 0);
    EXPECT_EQ(random.state, 1u);
}

// A log that fills the disk or its device: the battle is fought as without a log and
// counts; a regular file keeps its old log, since the new one is saved whole or not at all.
TEST_F(Engine, ALogThatCannotBeWrittenWholeIsReportedAndTheBattleCounts)
{
    CBattleRandom twinRandom;
    CBattle twin(twinRandom);
    ASSERT_EQ(ReadBattleFile(twin, SKIRMA_EXAMPLES "/skirmish.txt", sink), ReadResult::Read);
    ASSERT_EQ(ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", sink), ReadResult::Read);
    twin.Fight();
    twin.Fight();

    const CLoggedFight full = Fight(battle, true, "/dev/full");
    EXPECT_EQ(full.result, FightResult::LogIncomplete);
    EXPECT_EQ(full.failure.error, ENOSPC);
    const std::string old = WriteTestFile("old.log", "the old log\n");
    const CLoggedFight limited = WithFileSizeLimit(1000, [&] { return Fight(battle, true, old); });
    EXPECT_EQ(limited.result, FightResult::LogIncomplete);
    EXPECT_EQ(limited.failure.error, EFBIG);
    EXPECT_EQ(ReadTestFile(old), "the old log\n");
    EXPECT_EQ(BattleState(battle), BattleState(twin));
}

// A group of fewer than 0 ships fights as a group of 0: nothing runs past a table and
// no count goes negative.
TEST_F(Engine, NegativeShipCountsFightAsNone)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Design("Zorg", "Gun", 1, 1, 1, 0);
    Design("Xan", "Gun", 1, 1, 1, 0);
    GroupAt ghosts = Group(zorg, -5, "Gun", 1);
    GroupAt guns = Group(xan, 3, "Gun", 1);
    battle.Fight();
    EXPECT_EQ(ghosts->left, 0);
    EXPECT_EQ(ghosts->sumLeft, 0u);
    EXPECT_EQ(CountsText(ghosts->leftCounts), " 0x1");
    EXPECT_EQ(guns->left, 3);
    EXPECT_EQ(Length(), 2);
    EXPECT_EQ(random.state, StateAfter(1, 3)) << "the three ships of Xan are chosen, nobody shoots";
    EXPECT_EQ(battle.Statistics().races[zorg].survivedBattles, 0);
}

// The sums of the two mass orders disagree: one overflows to infinity, the other does
// not. Whether no shot could ever kill (shields before cargo overflow, with either sign
// of shields technology) or the damage ratio is negative (cargo before shields overflow),
// the target cannot be damaged and the battle must end rather than go on for ever.
TEST_F(Engine, TargetsThatNoShotCanKillEndTheBattle)
{
    struct Case {
        double shields;
        double cargo;
        double shieldsTech;
    } cases[] = {{1e308, -1e308, 1}, {1e308, -1e308, -0.1}, {-1e308, 1e308, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shieldsTech) + (c.cargo > 0 ? ", cargo first" : ", shields first"));
        battle.Clear();
        const int zorg = Race("Zorg");
        const int xan = Race("Xan");
        Design("Zorg", "Gun", 1, 1, 1, 0);
        Design("Xan", "Odd", 0, 1, 1e308, c.shields, c.cargo);
        GroupAt gun = Group(zorg, 1, "Gun", 1);
        GroupAt odd = Group(xan, 1, "Odd", 0, c.shieldsTech);
        ASSERT_FALSE(CanDamage(gun.Forces(), odd.Forces()));
        ASSERT_FALSE(rules::CanDamage(gun.Forces(), odd.Forces()));
        battle.Fight();
        LiteralFight(battle);
        EXPECT_EQ(Length(), 2);
        EXPECT_EQ(odd->shotsTaken, 0u);
    }
}

// 33 000 Zorg ships come first in the table; their only targets, 10 Xan ships, lie
// beyond what one draw can reach. Combined draws reach them, and the battle ends.
TEST_F(Engine, TargetsBeyondTheReachOfOneDraw)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Peace(xan, zorg);
    Design("Zorg", "Gun", 1, 1, 1, 0);
    Design("Xan", "Box", 1, 0, 0, 0);
    GroupAt guns = Group(zorg, 33000, "Gun", 1);
    GroupAt boxes = Group(xan, 10, "Box", 0);
    battle.Fight();
    EXPECT_EQ(boxes->left, 0);
    EXPECT_EQ(guns->kills, 10u);
    EXPECT_EQ(guns->left, 33000);
    EXPECT_EQ(Length(), 2);
}

// 40 000 against 40 000 ships: with one draw per choice the ships beyond the first
// 32 768 of the table could not fire before 7 232 of the others had fired. Combined
// draws give the second race its turns from the start of the round.
TEST_F(Engine, FiringShipsBeyondTheReachOfOneDraw)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Design("Zorg", "Gun", 1, 1, 1, 0);
    Design("Xan", "Gun", 1, 1, 1, 0);
    Group(zorg, 40000, "Gun", 1);
    Group(xan, 40000, "Gun", 1);
    std::istringstream log(FightWithLog());
    int zorgShots = 0;
    for (std::string line; std::getline(log, line) && line.rfind("Xan Gun ", 0) != 0;)
        zorgShots += line.rfind("Zorg Gun ", 0) == 0;
    EXPECT_LT(zorgShots, 100) << "Zorg shots before the first of Xan";
}

// More than 2^31 ships in one battle: the sums are 64-bit.
TEST_F(Engine, BattlesOfMoreShipsThanAnIntHolds)
{
    const int zorg = Race("Zorg");
    const int xan = Race("Xan");
    Design("Zorg", "Dud", 1, 1, 0, 0); // armed, but without weapons
    Design("Zorg", "Crowd", 1, 0, 0, 0);
    Design("Xan", "Crowd", 1, 0, 0, 0);
    Group(zorg, 1, "Dud", 1);
    Group(zorg, 2000000000, "Crowd", 0);
    GroupAt crowd = Group(xan, 2000000000, "Crowd", 0);
    battle.Fight();
    EXPECT_EQ(crowd->left, 2000000000);
    EXPECT_EQ(Length(), 2);
    EXPECT_EQ(random.state, StateAfter(1, 1));
}

TEST_F(Engine, PrintGroupsWritesEveryGroupOfEveryRace)
{
    ASSERT_EQ(ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", sink), ReadResult::Read);
    const std::string path = (TestDir() / "groups.txt").string();
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::vector<int> left;
    for (const CRaceStatistics& race : battle.Statistics().races)
        for (const CGroupStatistics& group : race.groups)
            left.push_back(group.left);
    EXPECT_EQ(PrintGroups(battle.Races(), left, file), 10);
    std::fclose(file);
    const std::string text = ReadTestFile(path);
    EXPECT_EQ(text.substr(0, 16), "\n\t\tZorg Groups\n\n");
    EXPECT_NE(text.find("  8  Scout                  1.00   0.00   0.00   1.00 -        0.00     8\n\n"),
              std::string::npos);
}

// The modes the engine can be forced into, each beyond the threshold that selects it;
// every battle of the differential suite is fought in each.
struct CNamedModes {
    const char* name;
    CEngineModes modes;
};

// What a test shows of a mode, so that its name and its value stay the same from run to
// run: the name and the settings, not the bytes of the pointer to the name.
void PrintTo(const CNamedModes& named, std::ostream* out)
{
    const CEngineModes& m = named.modes;
    *out << named.name << " (flat entries " << m.flatEntries << ", single block " << m.singleBlock
         << ", mask runs " << m.maskRuns << ", pair table " << m.pairTableLimit
         << ", counted threat classes " << m.countedThreatClasses << ", few runs " << m.fewRuns
         << ", narrow firing sums " << m.narrowFiringSums << ", vectors " << m.vectors << ", firing row "
         << m.firingRow << ", row loop share " << m.rowLoopShare << ")";
}

CEngineModes With(void (*change)(CEngineModes&))
{
    CEngineModes modes;
    change(modes);
    return modes;
}

const CNamedModes kModes[] = {
    {"Chosen", {}},
    {"FlatTables", With([](CEngineModes& m) { m.flatEntries = 1 << 30; })},
    {"NoFlatTables", With([](CEngineModes& m) { m.flatEntries = 0; })},
    {"OneBlockARun", With([](CEngineModes& m) { m.singleBlock = 1 << 30; })},
    {"BlocksOfEightEverywhere", With([](CEngineModes& m) {
         m.singleBlock = 0;
         m.flatEntries = 0;
     })},
    {"RunsLookedUp", With([](CEngineModes& m) { m.maskRuns = 0; })},
    {"PairsShotByShot", With([](CEngineModes& m) { m.pairTableLimit = 0; })},
    {"ThreatsCounted", With([](CEngineModes& m) { m.countedThreatClasses = std::size_t{1} << 30; })},
    {"ThreatRanges", With([](CEngineModes& m) { m.countedThreatClasses = 0; })},
    {"RunsCounted", With([](CEngineModes& m) { m.fewRuns = false; })},
    {"Scalar", With([](CEngineModes& m) { m.vectors = false; })},
    {"WideFiringSums", With([](CEngineModes& m) { m.narrowFiringSums = false; })},
    {"FiringTreeOnly", With([](CEngineModes& m) { m.firingRow = 0; })},
    {"RowLoopAlways", With([](CEngineModes& m) { m.rowLoopShare = 1; })},
    {"RowChoiceByChoice", With([](CEngineModes& m) { m.rowLoopShare = CEngineModes::kRowLoopShareLimit; })},
};

// One battle with the engine in the modes, from the battle's generator; with the log
// written to the path when detailed.
void FightInModes(CBattle& battle, const CEngineModes& modes, bool detailed = false,
                  const std::string& path = "")
{
    const CCombatSetup setup(battle.Races(), modes);
    CClassicStream stream{battle.Random().state};
    if (detailed) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        CCombatLogText log(file);
        battle.FightWith(setup, stream, &log);
        std::fclose(file);
    } else {
        battle.FightWith(setup, stream);
    }
    battle.Random().state = stream.state;
}

class EngineAgainstReference : public ::testing::TestWithParam<CNamedModes> {
protected:
    // Fights the battle built by build from the same generator state with the engine and
    // with the literal rules, and compares everything the battles leave behind.
    template <class Build>
    void ExpectSameAsReference(Build build, std::uint32_t start, int battles, bool detailed)
    {
        CBattleRandom engineRandom{start}, referenceRandom{start};
        CBattle engine(engineRandom), reference(referenceRandom);
        build(engine);
        build(reference);
        const std::string engineLog = (TestDir() / "engine.log").string();
        const std::string referenceLog = (TestDir() / "reference.log").string();
        for (int i = 0; i < battles; ++i)
            FightInModes(engine, GetParam().modes, detailed, engineLog);
        for (int i = 0; i < battles; ++i)
            LiteralFight(reference, detailed, referenceLog);
        ASSERT_EQ(BattleState(engine), BattleState(reference));
        ASSERT_EQ(engineRandom.state, referenceRandom.state);
        if (detailed) {
            ASSERT_EQ(ReadTestFile(engineLog), ReadTestFile(referenceLog));
        }
    }
};

TEST_P(EngineAgainstReference, SmallRandomBattles)
{
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSameAsReference([&](CBattle& b) { suite::BuildRandom(b, seed); }, seed * 2654435761u, 4, false);
    }
}

TEST_P(EngineAgainstReference, DetailedLogs)
{
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSameAsReference([&](CBattle& b) { suite::BuildRandom(b, seed); }, seed, 1, true);
    }
    ExpectSameAsReference([](CBattle& b) { ReadBattleFile(b, SKIRMA_EXAMPLES "/skirmish.txt", Quiet()); }, 1,
                          3, true);
}

// Battles of many groups: runs longer than a block, more runs than a mask holds when
// the tables are flat, and pairs of classes beyond the table when forced.
TEST_P(EngineAgainstReference, BattlesOfManyGroups)
{
    for (const std::uint32_t seed : {4u, 14u}) { // three and four races of 180 groups each
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSameAsReference([&](CBattle& b) { suite::BuildRandom(b, seed, 180); }, seed, 1, false);
    }
}

// Runs of ships of every length side by side: a race of one block (a few groups) next
// to races of several (more groups than a block holds, in every mode), so that a ship
// taken from a short run must leave the block starts of its long neighbours alone, and
// a number placed in a short run of many ships must not be placed by their starts.
TEST_P(EngineAgainstReference, BattlesOfShortAndLongRuns)
{
    ExpectSameAsReference(
        [](CBattle& b) {
            const std::pair<const char*, int> races[] = {
                {"Zorg", 2}, {"Xan", 150}, {"Quelt", 1}, {"Vex", 20}};
            for (const auto& [race, groups] : races) {
                const int index = *b.AddRace(race, Quiet());
                b.AddShipType({"Gun", race, 1, 1, 1, 1, 0});
                for (int g = 0; g < groups; ++g)
                    b.CreateGroup(
                        index,
                        {groups < 8 ? 300 + g : 1 + g % 4, "Gun", 1, 0.8 + g * 0.01, 1, 1, std::nullopt, 0},
                        Quiet());
            }
        },
        21, 2, false);
}

// Groups that all differ in technology give as many classes of participants as groups,
// too many pairs of classes to work out in advance: the pair facts come shot by shot.
TEST_P(EngineAgainstReference, BattlesOfGroupsThatAllDiffer)
{
    const auto build = [](CBattle& b) {
        for (const char* race : {"Zorg", "Xan"}) {
            const int index = *b.AddRace(race, Quiet());
            b.AddShipType({"Gun", race, 1, 2, 1, 1, 0});
            for (int g = 0; g < 550; ++g)
                b.CreateGroup(index,
                              {1 + g % 3, "Gun", 1, 0.5 + g * 0.001, 0.4 + g * 0.001, 1, std::nullopt, 0},
                              Quiet());
        }
    };
    CBattleRandom random;
    CBattle battle(random);
    build(battle);
    EXPECT_EQ(battle.CombatSetup().attackers.size(), 1100u);
    EXPECT_FALSE(battle.CombatSetup().pairTable);
    ExpectSameAsReference(build, 5, 1, false);
}

// As many attacker classes as the threats of each are counted for, and one more, where
// they become threat ranges: a race whose every group has its own weapons technology
// against targets of every shield, so that the classes run out of targets one by one.
TEST_P(EngineAgainstReference, AttackerClassesAtTheLimitOfCountedThreats)
{
    const auto limit = static_cast<int>(CEngineModes().countedThreatClasses);
    for (const int classes : {limit, limit + 1}) {
        SCOPED_TRACE(std::to_string(classes) + " attacker classes");
        const auto build = [&](CBattle& b) {
            const int zorg = *b.AddRace("Zorg", Quiet());
            const int xan = *b.AddRace("Xan", Quiet());
            b.AddShipType({"Gun", "Zorg", 1, 2, 1, 1, 0});
            b.AddShipType({"Gun", "Xan", 1, 1, 1, 2, 0});
            for (int g = 0; g < classes - 1; ++g)
                b.CreateGroup(zorg, {1 + g % 3, "Gun", 1, 0.4 + g * 0.1, 1, 1, std::nullopt, 0}, Quiet());
            for (int g = 0; g < 12; ++g)
                b.CreateGroup(xan, {2, "Gun", 1, 1, 0.2 + g * 0.25, 1, std::nullopt, 0}, Quiet());
        };
        CBattleRandom random;
        CBattle battle(random);
        build(battle);
        const CCombatSetup setup(battle.Races(), GetParam().modes);
        EXPECT_EQ(setup.attackers.size(), static_cast<std::size_t>(classes));
        EXPECT_EQ(setup.threatRanges, setup.attackers.size() > GetParam().modes.countedThreatClasses);
        ExpectSameAsReference(build, 9, 4, false);
    }
}

// Pairs of classes as many as the table of kill thresholds holds, and a few more, where
// the kill test divides shot by shot: two races of 128 groups, each group its own
// weapons and shields technology (256 attacker and 256 target classes), and beyond the
// table one more unarmed group of a shields technology of its own.
TEST_P(EngineAgainstReference, PairsOfClassesAtTheLimitOfTheTable)
{
    ASSERT_EQ(CEngineModes().pairTableLimit, 256u * 256u);
    for (const bool beyond : {false, true}) {
        SCOPED_TRACE(beyond ? "beyond the table" : "at its limit");
        const auto build = [&](CBattle& b) {
            for (const char* race : {"Zorg", "Xan"}) {
                const int index = *b.AddRace(race, Quiet());
                b.AddShipType({"Gun", race, 1, 1, 1, 1.5, 0});
                for (int g = 0; g < 128; ++g)
                    b.CreateGroup(index, {1 + g % 2, "Gun", 1, 0.6 + g * 0.01, 0.5 + g * 0.01, 1, std::nullopt, 0},
                                  Quiet());
            }
            if (beyond)
                b.CreateGroup(1, {1, "Gun", 1, 0, 9, 1, std::nullopt, 0}, Quiet());
        };
        CBattleRandom random;
        CBattle battle(random);
        build(battle);
        const CCombatSetup setup(battle.Races(), GetParam().modes);
        const std::size_t pairs = setup.attackers.size() * setup.targets.size();
        EXPECT_EQ(pairs, beyond ? 256u * 257u : 256u * 256u);
        EXPECT_EQ(setup.pairTable, pairs <= GetParam().modes.pairTableLimit);
        ExpectSameAsReference(build, 13, 1, false);
    }
}

// An attack that is not a number stands nowhere in the order of attacks: its battle keeps
// the threats counted, in every mode, and damages nothing that has a defence.
TEST_P(EngineAgainstReference, AttacksThatAreNoNumber)
{
    const auto build = [](CBattle& b) {
        const int zorg = *b.AddRace("Zorg", Quiet());
        const int xan = *b.AddRace("Xan", Quiet());
        b.AddShipType({"Gun", "Zorg", 1, 1, 1, 1, 0});
        b.AddShipType({"Odd", "Zorg", 1, 1, std::nan(""), 1, 0});
        b.AddShipType({"Gun", "Xan", 1, 1, 1, 1, 0});
        b.AddShipType({"Bare", "Xan", 1, 0, 0, 0, 0});
        for (int g = 0; g < 40; ++g)
            b.CreateGroup(g % 2 == 0 ? zorg : xan, {2, g % 4 == 0 ? "Odd" : "Gun", 1, 0.5 + g * 0.05, 1, 1,
                                                    std::nullopt, 0},
                          Quiet());
        b.CreateGroup(xan, {3, "Bare", 1, 0, 0, 1, std::nullopt, 0}, Quiet());
    };
    CBattleRandom random;
    CBattle battle(random);
    build(battle);
    EXPECT_FALSE(CCombatSetup(battle.Races(), GetParam().modes).threatRanges);
    ExpectSameAsReference(build, 5, 4, false);
}

// Totals beyond one draw, for the firing ships and for the targets: combined draws.
TEST_P(EngineAgainstReference, BattlesBeyondTheReachOfOneDraw)
{
    ExpectSameAsReference(
        [](CBattle& b) {
            const int zorg = *b.AddRace("Zorg", Quiet());
            const int xan = *b.AddRace("Xan", Quiet());
            b.AddShipType({"Gun", "Zorg", 1, 1, 1, 0, 0});
            b.AddShipType({"Gun", "Xan", 1, 2, 1, 0, 0});
            b.AddShipType({"Box", "Xan", 1, 0, 0, 3, 0});
            b.CreateGroup(zorg, {25000, "Gun", 1, 1, 1, 1, std::nullopt, 0}, Quiet());
            b.CreateGroup(xan, {15000, "Gun", 1, 1, 1, 1, std::nullopt, 0}, Quiet());
            b.CreateGroup(xan, {5000, "Box", 1, 0, 1, 1, std::nullopt, 0}, Quiet());
        },
        77, 2, false);
}

// CanDamage adds a design's shields before its cargo, ShotKills the cargo before the
// shields. With shields of 2^53 and a cargo of -(2^53 - 2) the two orders round to loaded
// masses of 3 and 4 (shields technology 2^-53 brings the defences back to about 2), so
// the kill odds depend on which mass a shot is judged by.
TEST_P(EngineAgainstReference, TargetsWhoseTwoMassOrdersDiffer)
{
    const auto build = [](CBattle& b) {
        const int zorg = *b.AddRace("Zorg", Quiet());
        const int xan = *b.AddRace("Xan", Quiet());
        const double big = std::ldexp(1.0, 53);
        b.AddShipType({"Gun", "Zorg", 1, 1, 2, 0, 0});
        b.AddShipType({"Odd", "Xan", 1, 1, 1, big, -(big - 2)});
        b.CreateGroup(zorg, {30, "Gun", 1, 1, 1, 1, std::nullopt, 0}, Quiet());
        b.CreateGroup(xan, {30, "Odd", 1, 0.5, 1 / big, 1, std::nullopt, 0}, Quiet());
    };
    CBattleRandom random;
    CBattle battle(random);
    build(battle);
    const CGroup& odd = *battle.Races().races[1]->groups[0];
    ASSERT_GT(DamageDefence(odd), 1.09 * KillDefence(odd)) << "the two orders give masses of 3 and 4";
    ASSERT_LT(DamageDefence(odd), 1.11 * KillDefence(odd));
    ExpectSameAsReference(build, 11, 3, false);
}

// The thresholds of the kill test met exactly, ratio bit for bit (each case asserts it):
// the damage threshold and the smallest power of the kill base, which decide whether a
// battle goes on (a target at the threshold ends it after a round, one a bit above it
// makes battles of hundreds of rounds), and the largest power and the base itself, above
// which every shot kills. The smallest power is met by the kill order of a target whose
// two mass orders differ, as above, while its damage ratio lies above 0.251: no shot
// could kill it, and a battle that went on would never end.
TEST_P(EngineAgainstReference, RatiosOnTheirThresholds)
{
    const double big = std::ldexp(1.0, 53);
    // Mass 27, at a shields technology that makes its defence 8: every ratio has an attack.
    const CShipDesign box{"Box", "Xan", 19, 0, 0, 8, 0};
    const double boxTech = ShieldsTechForDefence(box, 8);
    // Weapons 3 turn the orders of the target above: shields before cargo round to a
    // mass of 7, cargo before shields to 6.
    const CShipDesign odd{"Box", "Xan", 1, 1, 3, big, -(big - 2)};
    const double largestPower = KillPowers().Power(CKillPowers::kSpan - 1);
    struct Case {
        const char* name;
        const CShipDesign& target;
        double shieldsTech;
        bool ofKillOrder; // the ratio is to the defence of the kill order, else of the damage order
        double ratio;
        bool canDamage;
    } cases[] = {
        {"damage threshold", box, boxTech, false, kDamageThreshold, false},
        {"above the damage threshold", box, boxTech, false, std::nextafter(kDamageThreshold, 1.0), true},
        {"smallest power", odd, 1 / big, true, 0.25, false},
        {"above the smallest power", odd, 1 / big, true, std::nextafter(0.25, 1.0), true},
        {"largest power", box, boxTech, true, largestPower, true},
        {"kill base", box, boxTech, true, kKillBase, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShipType type(c.target);
        CGroup target;
        target.type = &type;
        target.shieldsTech = c.shieldsTech;
        target.cargoTech = 1;
        const double defence = c.ofKillOrder ? KillDefence(target) : DamageDefence(target);
        const double weaponsTech = AttackForRatio(c.ratio, defence);
        ASSERT_EQ(weaponsTech / defence, c.ratio);
        if (c.ofKillOrder) {
            ASSERT_GT(weaponsTech / DamageDefence(target), kDamageThreshold);
        }
        CGroup gun;
        CShipType gunType(CShipDesign{"Gun", "Zorg", 1, 2, 1, 0, 0});
        gun.type = &gunType;
        gun.weaponsTech = weaponsTech;
        ASSERT_EQ(CanDamage(gun, target), c.canDamage);
        ASSERT_EQ(rules::CanDamage(gun, target), c.canDamage);
        ExpectSameAsReference(
            [&](CBattle& b) {
                const int zorg = *b.AddRace("Zorg", Quiet());
                const int xan = *b.AddRace("Xan", Quiet());
                b.SetAtWar(xan, zorg, false);
                b.AddShipType(gunType.Get());
                b.AddShipType(c.target);
                b.CreateGroup(zorg, {2, "Gun", 1, weaponsTech, 1, 1, std::nullopt, 0}, Quiet());
                b.CreateGroup(xan, {3, "Box", 1, 0, c.shieldsTech, 1, std::nullopt, 0}, Quiet());
            },
            5, 2, false);
    }
}

// A shot whose ratio is exactly the power that its kill draw picks holds, one a bit
// above it kills. Gun and box from states whose first shot is at the box with the kill
// draw given: 6334 picks its own power, 26334 the same one after the draw's mod 20000,
// 19999 the largest power.
TEST_P(EngineAgainstReference, KillDrawsOnTheRatio)
{
    struct Case {
        std::uint32_t start;
        int killDraw;
    } cases[] = {{1, 6334}, {36675, 26334}, {4626, 19999}};
    // Mass 27, its shields technology set for a defence of 8: every ratio has an attack.
    const CShipDesign box{"Box", "Xan", 19, 0, 0, 8, 0};
    const double defence = 8;
    const double shieldsTech = ShieldsTechForDefence(box, defence);
    for (const Case& c : cases) {
        std::uint32_t state = c.start;
        CBattleRandom::Step(state);
        ASSERT_EQ(CBattleRandom::Step(state) % 2, 1) << "the box, entry 1 of the two ships";
        ASSERT_EQ(CBattleRandom::Step(state), c.killDraw);
        const double power = KillPowers().Power(c.killDraw);
        for (const double ratio : {power, std::nextafter(power, HUGE_VAL)}) {
            SCOPED_TRACE("draw " + std::to_string(c.killDraw) + ", ratio " + std::to_string(ratio));
            const double weaponsTech = AttackForRatio(ratio, defence);
            ASSERT_EQ(weaponsTech / defence, ratio);
            ExpectSameAsReference(
                [&](CBattle& b) {
                    const int zorg = *b.AddRace("Zorg", Quiet());
                    const int xan = *b.AddRace("Xan", Quiet());
                    b.SetAtWar(xan, zorg, false);
                    b.AddShipType({"Gun", "Zorg", 1, 1, 1, 0, 0});
                    b.AddShipType(box);
                    b.CreateGroup(zorg, {1, "Gun", 1, weaponsTech, 1, 1, std::nullopt, 0}, Quiet());
                    b.CreateGroup(xan, {1, "Box", 1, 0, shieldsTech, 1, std::nullopt, 0}, Quiet());
                },
                c.start, 1, true);
            const std::string log = ReadTestFile((TestDir() / "reference.log").string());
            const std::string first = "Zorg Gun fires on Xan Box : ";
            ASSERT_NE(log.find(first), std::string::npos);
            EXPECT_EQ(log.substr(log.find(first) + first.size(), 6), ratio == power ? "Shield" : "Destro");
        }
    }
}

// Totals at the reach of one draw: n guns against one box make a first choice of a
// firing ship among n and of its target among n + 1, one draw up to 32 768, two beyond;
// the box dies to the first shot and the round's other choices are passed over. The
// guns are a group of one and a group of the others, so that the choice shows.
TEST_P(EngineAgainstReference, TotalsAtTheReachOfOneDraw)
{
    for (const int guns : {32767, 32768, 32769}) {
        SCOPED_TRACE(std::to_string(guns) + " guns");
        ExpectSameAsReference(
            [&](CBattle& b) {
                const int zorg = *b.AddRace("Zorg", Quiet());
                const int xan = *b.AddRace("Xan", Quiet());
                b.AddShipType({"Gun", "Zorg", 1, 1, 1, 0, 0});
                b.AddShipType({"Box", "Xan", 1, 0, 0, 0, 0});
                b.CreateGroup(zorg, {1, "Gun", 1, 1, 1, 1, std::nullopt, 0}, Quiet());
                b.CreateGroup(zorg, {guns - 1, "Gun", 1, 1, 1, 1, std::nullopt, 0}, Quiet());
                b.CreateGroup(xan, {1, "Box", 1, 0, 1, 1, std::nullopt, 0}, Quiet());
            },
            7, 3, false);
    }
}

// Rounds that are long runs of choices firing nothing: Zorg's designs without guns are
// chosen and fire nothing, Xan's guns fire at Quill's boxes, whom every shot destroys.
// Armed groups (Zorg's and Xan's one) on both sides of the largest row, 8; at round
// start the ready ships (the guns) at, just above and just below an eighth of the ships
// not yet fired, where the row's loop starts to be drawn in by default, and half, where
// it once was; and totals beyond one draw,
// whose loop is a loop of two draws a choice until the total falls within one, among
// them totals of 65 535 and 65 536, the most a row of 16-bit sums holds and one more.
TEST_P(EngineAgainstReference, RoundsOfFewArmedGroupsThatMostlyFireNothing)
{
    struct CCase {
        int armedGroups;
        int idleShips; // Zorg's, in armedGroups - 1 groups
        int guns;
        int boxes;
    };
    const CCase cases[] = {
        {2, 3000, 20, 30}, {3, 3000, 20, 30}, {8, 3000, 20, 30}, {9, 3000, 20, 30},
        {4, 20, 20, 30},   {4, 19, 20, 30},   {4, 21, 20, 30},   {4, 140, 20, 30},
        {4, 139, 20, 30},  {4, 141, 20, 30},  {3, 40000, 5, 12},
        {3, 65530, 5, 12}, {3, 65531, 5, 12},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.armedGroups) + " armed groups, " + std::to_string(c.idleShips) +
                     " idle ships, " + std::to_string(c.guns) + " guns");
        ExpectSameAsReference(
            [&](CBattle& b) {
                const int zorg = *b.AddRace("Zorg", Quiet());
                const int xan = *b.AddRace("Xan", Quiet());
                const int quill = *b.AddRace("Quill", Quiet());
                for (const auto& [race, with] :
                     {std::pair{zorg, xan}, {xan, zorg}, {quill, zorg}, {quill, xan}})
                    b.SetAtWar(race, with, false);
                b.AddShipType({"Idle", "Zorg", 1, 0, 0, 1, 0});
                b.AddShipType({"Gun", "Xan", 1, 1, 1, 0, 0});
                b.AddShipType({"Box", "Quill", 1, 0, 0, 0, 0});
                const int idleGroups = c.armedGroups - 1;
                for (int g = 0; g < idleGroups; ++g) {
                    const int ships = c.idleShips / idleGroups + (g < c.idleShips % idleGroups ? 1 : 0);
                    b.CreateGroup(zorg, {ships, "Idle", 1, 1, 1, 1, std::nullopt, 0}, Quiet());
                }
                b.CreateGroup(xan, {c.guns, "Gun", 1, 1, 1, 1, std::nullopt, 0}, Quiet());
                b.CreateGroup(quill, {c.boxes, "Box", 1, 0, 1, 1, std::nullopt, 0}, Quiet());
            },
            11, 3, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, EngineAgainstReference, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<CNamedModes>& info) { return info.param.name; });

// The engine keeps what it works out from the forces from one battle to the next. Every
// way an editor changes the forces between two battles must be seen: after each edit
// the engine fights three battles as the literal rules do.
using Edit = std::function<void(CBattle&)>;
using NamedEdits = std::vector<std::pair<const char*, Edit>>;

void ExpectEditsSeen(const Edit& build, const NamedEdits& edits)
{
    CBattleRandom engineRandom{3}, referenceRandom{3};
    CBattle engine(engineRandom), reference(referenceRandom);
    build(engine);
    build(reference);
    NamedEdits steps = {{"as built", [](CBattle&) {}}};
    steps.insert(steps.end(), edits.begin(), edits.end());
    for (const auto& [name, edit] : steps) {
        SCOPED_TRACE(name);
        edit(engine);
        edit(reference);
        for (int i = 0; i < 3; ++i)
            engine.Fight();
        for (int i = 0; i < 3; ++i)
            LiteralFight(reference);
        ASSERT_EQ(BattleState(engine), BattleState(reference));
        ASSERT_EQ(engineRandom.state, referenceRandom.state);
    }
}

// An edit of a group's values as an editor makes it, keeping its defence.
Edit GroupEdit(int race, int g, std::function<void(CGroupValues&)> change)
{
    return [=](CBattle& b) {
        const CGroup& edited = *b.Races().races[race]->groups[g];
        CGroupValues values = edited.Values();
        change(values);
        b.SetGroup(race, g, values, edited.defence);
    };
}

// An edit of the design of a group.
Edit DesignEdit(int race, int g, std::function<void(CShipDesign&)> change)
{
    return [=](CBattle& b) {
        CShipDesign values = b.Races().races[race]->groups[g]->type->Get();
        change(values);
        b.AddShipType(values);
    };
}

TEST(EngineBetweenBattles, ChangesOfTheForcesAreSeen)
{
    ExpectEditsSeen([](CBattle& b) { ReadBattleFile(b, SKIRMA_EXAMPLES "/skirmish.txt", Quiet()); },
                    {
                        {"ships", GroupEdit(0, 0, [](CGroupValues& s) { s.ships -= 7; })},
                        {"weapons technology", GroupEdit(1, 0, [](CGroupValues& s) { s.weaponsTech = 2.5; })},
                        {"unarmed", GroupEdit(0, 1, [](CGroupValues& s) { s.weaponsTech = 0; })},
                        {"shields technology", GroupEdit(1, 1, [](CGroupValues& s) { s.shieldsTech = 0.2; })},
                        {"cargo", GroupEdit(0, 2, [](CGroupValues& s) { s.cargoQuantity = 40; })},
                        {"cargo technology", GroupEdit(0, 2, [](CGroupValues& s) { s.cargoTech = 0; })},
                        {"design", DesignEdit(2, 0, [](CShipDesign& d) { d.shields = 30; })},
                        {"weapons of a design", DesignEdit(1, 0, [](CShipDesign& d) { d.weapons = 0.9; })},
                        {"guns of a design", DesignEdit(1, 0, [](CShipDesign& d) { d.attacks = 5; })},
                        {"peace", [](CBattle& b) { b.SetAtWar(1, 2, false); }},
                        {"war", [](CBattle& b) { b.SetAtWar(0, 2, true); }},
                        {"group deleted", [](CBattle& b) { b.DeleteGroup(1, 0); }},
                        {"group added",
                         [](CBattle& b) {
                             b.CreateGroup(1, {9, "Raider", 1, 1.5, 1.3, 1, std::nullopt, 0}, Quiet());
                         }},
                        {"race deleted", [](CBattle& b) { b.DeleteRace("Quelt"); }},
                    });
}

// What lies under the shields: cargo carried, cargo technology, the cargo hold and drive
// of the design. Forty shielded holds against forty guns at a ratio near 0.7, so that
// every such edit moves the kill odds of hundreds of shots.
TEST(EngineBetweenBattles, ChangesOfTheMassUnderTheShieldsAreSeen)
{
    ExpectEditsSeen(
        [](CBattle& b) {
            const int zorg = *b.AddRace("Zorg", Quiet());
            const int xan = *b.AddRace("Xan", Quiet());
            b.AddShipType({"Gun", "Zorg", 1, 1, 1, 1, 0});
            b.AddShipType({"Hold", "Xan", 2, 1, 1, 1, 4}); // loaded mass 10: defence 1.442
            b.CreateGroup(zorg, {40, "Gun", 1, 1, 1, 1, std::nullopt, 0}, Quiet());
            b.CreateGroup(xan, {40, "Hold", 1, 1, 1, 1, std::nullopt, 2}, Quiet());
        },
        {
            {"cargo", GroupEdit(1, 0, [](CGroupValues& s) { s.cargoQuantity = 6; })},
            {"cargo technology", GroupEdit(1, 0, [](CGroupValues& s) { s.cargoTech = 0.5; })},
            {"cargo of a design", DesignEdit(1, 0, [](CShipDesign& d) { d.cargo = 8; })},
            {"drive of a design", DesignEdit(1, 0, [](CShipDesign& d) { d.drive = 5; })},
        });
}

// Stretches of every length taken from trees of leaves of every count about a power of
// two, some counted when the tree is made and some added, against a plain count per
// leaf: the counts, and every leaf left uncovered found once, when it is.
TEST(ThreatCover, StretchesTakenLeaveTheCountsAndFindTheUncovered)
{
    for (const int leaves : {1, 2, 3, 7, 8, 9, 33}) {
        SCOPED_TRACE(std::to_string(leaves) + " leaves");
        std::mt19937 random(static_cast<std::uint32_t>(leaves));
        std::vector<std::pair<int, int>> stretches;
        for (int first = 0; first < leaves; ++first)
            for (int end = first + 1; end <= leaves; ++end)
                stretches.emplace_back(first, end);
        std::shuffle(stretches.begin(), stretches.end(), random);
        // Half the stretches counted from the start, half added.
        std::vector<std::int64_t> counts(static_cast<std::size_t>(leaves), 0);
        const std::size_t half = stretches.size() / 2;
        for (std::size_t k = 0; k < half; ++k)
            for (int leaf = stretches[k].first; leaf < stretches[k].second; ++leaf)
                counts[leaf] += 2;
        CThreatCover cover(counts);
        for (std::size_t k = half; k < stretches.size(); ++k) {
            cover.Add(stretches[k].first, stretches[k].second, 2);
            for (int leaf = stretches[k].first; leaf < stretches[k].second; ++leaf)
                counts[leaf] += 2;
        }
        std::vector<bool> found(static_cast<std::size_t>(leaves), false);
        for (const auto& [first, end] : stretches) {
            for (int k = 0; k < 2; ++k)
                cover.Add(first, end, -1);
            for (int leaf = first; leaf < end; ++leaf)
                counts[leaf] -= 2;
            for (int leaf; (leaf = cover.TakeUncovered()) >= 0;) {
                ASSERT_LT(leaf, leaves);
                EXPECT_EQ(counts[leaf], 0) << "leaf " << leaf;
                EXPECT_FALSE(found[leaf]) << "leaf " << leaf << " found twice";
                found[leaf] = true;
            }
            for (int leaf = 0; leaf < leaves; ++leaf) {
                EXPECT_EQ(cover.Count(leaf), counts[leaf]) << "leaf " << leaf;
                EXPECT_EQ(found[leaf], counts[leaf] == 0) << "leaf " << leaf;
            }
        }
    }
}

TEST(Signature, FixedBattleSuite)
{
    const auto engine = [](CBattle& battle) { battle.Fight(); };
    const auto literal = [](CBattle& battle) { LiteralFight(battle); };
    const std::uint64_t signature = suite::SuiteSignature(SKIRMA_EXAMPLES "/skirmish.txt", engine);
    EXPECT_EQ(signature, suite::SuiteSignature(SKIRMA_EXAMPLES "/skirmish.txt", literal));
    EXPECT_EQ(signature, 0x4803e60392d0fc63ull) << std::hex << signature;
}

// The deviation comes from exact sums, correctly rounded. A running double sum over the
// battles, as figures were once worked out, differs from it in the last bits at most:
// over the battles of the suite no printed figure (the file's three decimals) changes.
TEST(Signature, ExactDeviationPrintsAsTheRunningSumDid)
{
    CBattleRandom random;
    int groups = 0;
    int lastBits = 0;
    const auto check = [&](CBattle& battle, int battles) {
        suite::CLeftHistory history;
        for (int i = 0; i < battles; ++i) {
            battle.Fight();
            history.Record(battle);
        }
        const CBattleFigures figures = BattleFigures(battle);
        std::size_t at = 0;
        for (const CRaceFigures& race : figures.races)
            for (const CGroupFigures& group : race.groups) {
                const std::vector<std::uint32_t>& lefts = history.Of(at++);
                double sum = 0;
                for (const std::uint32_t left : lefts)
                    sum += (left - group.average) * (left - group.average);
                const double running = std::sqrt(sum / static_cast<double>(lefts.size()));
                char exact[32];
                char old[32];
                std::snprintf(exact, sizeof exact, "%9.3f", group.deviation);
                std::snprintf(old, sizeof old, "%9.3f", running);
                EXPECT_STREQ(exact, old);
                EXPECT_NEAR(group.deviation, running, 1e-12 * (1 + running));
                lastBits += group.deviation != running ? 1 : 0;
                ++groups;
            }
    };
    {
        CBattle battle(random);
        ASSERT_EQ(ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", Quiet()), ReadResult::Read);
        check(battle, 5000);
    }
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        CBattle battle(random);
        suite::BuildRandom(battle, seed);
        check(battle, 50);
    }
    EXPECT_GT(groups, 500);
    std::printf("%d of %d deviations differ from the running sum in their last bits\n", lastBits, groups);
}

} // namespace
