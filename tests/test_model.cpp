/*
 * Pins down the rules of a battle's data: races with their relation rows, designs keyed by race
 * and name, groups that point to designs, and the statistics beside them. Compile-time checks
 * first prove that a const battle hands out its forces read-only. The tests then change a battle
 * through its operations and read the result back. Races and groups are addressed by index, and
 * deleting one moves the later ones down, so an index may be stale after a deletion. The last test
 * covers the checked allocation functions.
 */
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/checkedalloc.h"
#include "battle/battle.h"
#include "forces/shipmath.h"
#include "random/battlerandom.h"
#include "tests/recordingsink.h"

// Under AddressSanitizer an impossible allocation must come back as null, as it does
// from the system allocator, so that the out-of-memory report can be tested.
extern "C" const char* __asan_default_options()
{
    // AddressSanitizer calls this function by its C name at startup. Without the option it would
    // abort on the huge request itself, and the allocation test would see its report in place of
    // the program's own.
    return "allocator_may_return_null=1";
}

namespace {

// What a const battle shows of its forces cannot be changed through it: every change
// goes through the battle's operations, which keep the revision and the figures true.
static_assert(std::is_same_v<decltype(&*std::declval<const CBattle&>().Races().races[0]), const CRace*>);
static_assert(
    std::is_same_v<decltype(&*std::declval<const CBattle&>().Races().races[0]->groups[0]), const CGroup*>);
// The doubled parentheses matter: decltype((x)) gives the type of the expression with the const it
// has gained on the way, whereas decltype(x) gives the declared int. A plain int is never
// assignable in is_assignable_v, so without them this check would pass even for a writable member.
static_assert(!std::is_assignable_v<
              decltype((std::declval<const CBattle&>().Races().races[0]->groups[0]->ships)), int>);
static_assert(
    !std::is_assignable_v<decltype((std::declval<const CBattle&>().Races().races[0]->name)), std::string>);
static_assert(
    !std::is_assignable_v<decltype((std::declval<const CBattle&>().Races().races[0]->atWar[0])), bool>);
static_assert(!std::is_assignable_v<
              decltype((std::declval<const CBattle&>().Races().races[0]->groups[0]->type->drive)), double>);
static_assert(
    !std::is_assignable_v<decltype((std::declval<const CBattle&>().ShipTypes().begin()->weapons)), double>);
static_assert(
    !std::is_assignable_v<decltype((std::declval<const CBattle&>().FindShipType("", "")->shields)), double>);
static_assert(!std::is_assignable_v<
              decltype((std::declval<const CBattleForces&>().raceTable.races[0]->groups[0]->ships)), int>);
static_assert(!std::is_assignable_v<
              decltype((std::declval<const CBattleForces&>().shipTypes.Find("")->cargo)), double>);

class Model : public ::testing::Test {
protected:
    std::vector<std::string> DesignKeys() const
    {
        std::vector<std::string> keys;
        for (const CShipType& type : battle.ShipTypes())
            keys.push_back(type.race + "/" + type.name);
        return keys;
    }

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
};

TEST_F(Model, AddingAKnownRaceKeepsItAsItIs)
{
    const int zorg = *battle.AddRace("Zorg", sink);
    battle.AddShipType({"Drone", "Zorg", 1, 0, 0, 0, 0});
    battle.CreateGroup(zorg, {3, "Drone", 1, 0, 1, 1, std::nullopt, 0}, sink);
    // No race has index 1 yet, but a race's row has an entry for each possible index, so the
    // relation can be set ahead.
    battle.SetAtWar(zorg, 1, false);

    EXPECT_EQ(battle.AddRace("Zorg", sink), zorg);
    EXPECT_EQ(battle.Races().raceCount, 1);
    EXPECT_EQ(battle.Races().races[zorg]->groupCount, 1);
    EXPECT_EQ(battle.Races().races[zorg]->atWar[1], 0);
    EXPECT_EQ(battle.AddRace("zorg", sink), 1) << "names differ by letter case";
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Model, NewRacesAreAtWarWithEveryone)
{
    for (const char* name : {"A", "B", "C", "D"})
        battle.AddRace(name, sink);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(battle.AtWar(i, j), i == j ? 0 : 1) << i << " toward " << j;
    EXPECT_EQ(battle.Races().races[3]->atWar[3], 0);
    EXPECT_EQ(battle.Races().races[3]->atWar[MAX_RACE - 1], 1);
}

TEST_F(Model, DeletingARaceClosesTheGapInTheRelations)
{
    for (const char* name : {"A", "B", "C"})
        battle.AddRace(name, sink);
    // A's row is now 0 1 0 toward A, B and C. Deleting B copies the entry at index 2 to index 1,
    // giving 0 0, and leaves the 0 at index 2 behind for the next race added.
    battle.SetAtWar(0, 2, false); // A at peace with C
    battle.AddShipType({"Drone", "B", 1, 0, 0, 0, 0});
    battle.AddShipType({"Drone", "C", 2, 0, 0, 0, 0});
    battle.CreateGroup(1, {5, "Drone", 1, 0, 1, 1, std::nullopt, 0}, sink);

    EXPECT_EQ(battle.DeleteRace("B"), 1);
    EXPECT_EQ(battle.Races().raceCount, 2);
    EXPECT_EQ(battle.Races().races[1]->name, "C");
    EXPECT_EQ(battle.AtWar(0, 1), 0) << "A still at peace with C";
    EXPECT_EQ(battle.Races().races[0]->atWar[2], 0) << "the old last entry keeps its value";
    EXPECT_EQ(DesignKeys(), (std::vector<std::string>{"C/Drone"}));

    // D takes the freed index 2. Adding it sets up D's own row, at war with the others, and does
    // not touch A's, so the two directions differ: A toward D is 0, D toward A is 1.
    EXPECT_EQ(battle.AddRace("D", sink), 2);
    EXPECT_EQ(battle.AtWar(0, 2), 0) << "A meets the next race at peace";
    EXPECT_EQ(battle.AtWar(2, 0), 1);
}

// A battle of three races with two designs each, in the order a file declares them.
void AddThreeRaces(CBattle& battle)
{
    // Each race is followed by its own designs, so deleting one takes a run of two from the start,
    // middle or end of the six.
    for (const char* race : {"A", "B", "C"}) {
        battle.AddRace(race, Quiet());
        battle.AddShipType({"Drone", race, 1, 0, 0, 0, 0});
        battle.AddShipType({"Fighter", race, 2, 1, 1, 1, 0});
    }
}

TEST(DeletingARace, LeavesEveryOtherDesignToBeFound)
{
    const std::vector<std::string> races{"A", "B", "C"};
    CBattleRandom random;
    // Each race deleted alone, then all of them in turn: after every deletion each
    // remaining design is found under its own key, and none of the deleted race's.
    for (const std::string& deleted : races) {
        CBattle battle(random);
        AddThreeRaces(battle);
        // Deleting A returns index 0, which still passes: an optional is true when it holds a
        // value, whatever the value.
        ASSERT_TRUE(battle.DeleteRace(deleted));
        for (const std::string& race : races)
            for (const char* name : {"Drone", "Fighter"}) {
                const CShipType* type = battle.FindShipType(name, race);
                if (race == deleted) {
                    EXPECT_EQ(type, nullptr) << race << name;
                    continue;
                }
                ASSERT_NE(type, nullptr) << race << name << " after deleting " << deleted;
                EXPECT_EQ(type->race + type->name, race + name);
            }
    }
    CBattle battle(random);
    AddThreeRaces(battle);
    for (std::size_t deleted = 0; deleted < races.size(); ++deleted) {
        battle.DeleteRace(races[deleted]);
        EXPECT_EQ(battle.ShipTypes().size(), 2 * (races.size() - deleted - 1));
        for (std::size_t kept = deleted + 1; kept < races.size(); ++kept)
            EXPECT_NE(battle.FindShipType("Fighter", races[kept]), nullptr) << races[kept];
    }
}

TEST_F(Model, DeletingAnUnknownRaceChangesNothing)
{
    battle.AddRace("A", sink);
    const std::uint64_t revision = battle.Revision();
    // Names are matched by letter case, so "a" is not A. A deletion that finds nothing must not
    // count as a change, hence the unchanged revision.
    EXPECT_EQ(battle.DeleteRace("a"), std::nullopt);
    EXPECT_EQ(battle.Races().raceCount, 1);
    EXPECT_EQ(battle.Revision(), revision);
}

TEST_F(Model, DesignsAreKeyedByRaceThenNameAndKeepTheirPlace)
{
    // AddShipType returns true for a new key and false when it replaced a design. The key is race
    // and name joined without a separator, so BC of A and C of AB are both "ABC": the second
    // overwrites the first, names included, and keeps its place at the front.
    EXPECT_TRUE(battle.AddShipType({"BC", "A", 1, 0, 0, 0, 0}));
    EXPECT_FALSE(battle.AddShipType({"C", "AB", 2, 0, 0, 0, 0}))
        << "\"A\"+\"BC\" and \"AB\"+\"C\" share a key";
    EXPECT_TRUE(battle.AddShipType({"Fighter", "A", 1, 1, 1, 0, 0}));
    EXPECT_TRUE(battle.AddShipType({"Drone", "A", 1, 0, 0, 0, 0}));
    EXPECT_FALSE(battle.AddShipType({"Fighter", "A", 3, 2, 2, 1, 0}));
    EXPECT_EQ(DesignKeys(), (std::vector<std::string>{"AB/C", "A/Fighter", "A/Drone"}));
    EXPECT_EQ(battle.FindShipType("C", "AB"), battle.FindShipType("BC", "A"));
    EXPECT_EQ(battle.FindShipType("Cruiser", "A"), nullptr);
}

TEST_F(Model, AReplacedDesignIsSeenByItsGroupsAtOnce)
{
    const int a = *battle.AddRace("A", sink);
    battle.AddShipType({"Fighter", "A", 1, 1, 1, 0, 0});
    battle.CreateGroup(a, {2, "Fighter", 1, 1, 1, 1, std::nullopt, 0}, sink);
    // Groups hold a pointer to the design, so a replacement must overwrite the object where it
    // stands; a new object would leave this pointer dangling or showing the old numbers.
    const CShipType* before = battle.Races().races[a]->groups[0]->type;
    battle.AddShipType({"Fighter", "A", 5, 3, 2, 1, 0});
    const CShipType& type = *battle.Races().races[a]->groups[0]->type;
    EXPECT_EQ(&type, before);
    EXPECT_EQ(type.drive, 5);
    EXPECT_EQ(type.attacks, 3);

    const CShipDesign& design = type.Get();
    EXPECT_EQ(design.name + design.race, "FighterA");
    EXPECT_EQ(design.drive + design.attacks + design.weapons + design.shields + design.cargo, 11);
}

TEST_F(Model, GroupsGetTheirCargoTextAndDefence)
{
    const int a = *battle.AddRace("A", sink);
    battle.AddShipType({"Hauler", "A", 2, 1, 1, 10, 3}); // empty mass 1 + 3 + 10 + 2 = 16
    battle.AddShipType({"Ghost", "A", 0, 0, 0, 0, 0});
    struct Case {
        const char* cargoText;
        double quantity;
        const char* cargoType;
    } cases[] = {
        {nullptr, 0, "-"}, {nullptr, 2.5, "COL"}, {"MAT", 0, "MAT"}, {"MAT", 4, "MAT"}, {nullptr, -1, "-"}};
    // Without a text the cargo is "COL" when the quantity is above 0 and "-" otherwise; a given
    // text is kept even with quantity 0.
    for (const Case& c : cases) {
        const std::optional<std::string> cargo =
            c.cargoText != nullptr ? std::optional<std::string>(c.cargoText) : std::nullopt;
        const int g = *battle.CreateGroup(a, {4, "Hauler", 1.5, 1.2, 2, 2, cargo, c.quantity}, sink);
        const CGroup& group = *battle.Races().races[a]->groups[g];
        EXPECT_EQ(group.cargoType, c.cargoType);
        EXPECT_EQ(group.cargoQuantity, c.quantity);
        // Cargo adds half its quantity to the empty mass: 4 of MAT make 18, and a greater mass
        // lowers the defence. EXPECT_EQ compares doubles exactly, so working out the product below
        // in another order could fail in the last bit.
        const double mass = 16 + c.quantity / 2;
        EXPECT_EQ(group.defence, 3.107232505954 * 10 * 2 / CubeRoot(mass));
    }
    const int last = battle.Races().races[a]->groupCount - 1;
    const CGroupStatistics& group = battle.Statistics().races[a].groups[last];
    EXPECT_EQ(last, 4);
    // Before any battle left and minLeft together make 8, the full 4 ships each, while maxLeft
    // starts at 0: a minimum starts high and a maximum low.
    EXPECT_EQ(group.left + group.minLeft, 8);
    EXPECT_EQ(group.maxLeft, 0);
    EXPECT_EQ(group.sumLeft + group.shotsFired + group.kills + group.shotsTaken + group.shieldsHeld, 0u);
    EXPECT_EQ(group.battles, 0);

    const int ghost = *battle.CreateGroup(a, {1, "Ghost", 1, 1, 1, 1, std::nullopt, 0}, sink);
    EXPECT_EQ(battle.Races().races[a]->groups[ghost]->defence, 0) << "a ship of mass 0 has no defence";
}

TEST_F(Model, AGroupWithoutItsDesignIsNotCreated)
{
    const int a = *battle.AddRace("A", sink);
    battle.AddShipType({"Drone", "B", 1, 0, 0, 0, 0});
    // The design is looked up under the group's own race, so B's Drone does not serve A. The
    // failure must not leave an empty group behind.
    EXPECT_EQ(battle.CreateGroup(a, {3, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink), std::nullopt);
    EXPECT_EQ(battle.Races().races[a]->groupCount, 0);
    EXPECT_TRUE(battle.Races().races[a]->groups.empty());
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Error!  Could not find ship type Drone in data file"});
    // With one race, -1 and 1 lie just outside the valid indices on either side, and both are
    // refused.
    EXPECT_EQ(battle.CreateGroup(-1, {3, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink), std::nullopt);
    EXPECT_EQ(battle.CreateGroup(1, {3, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink), std::nullopt);
}

TEST_F(Model, TheRaceYourIsReportedEachTimeAndKept)
{
    EXPECT_EQ(battle.AddRace("Your", sink), 0);
    EXPECT_EQ(battle.AddRace("Your", sink), 0);
    EXPECT_EQ(battle.Races().races[0]->name, "Your");
    EXPECT_EQ(sink.messages, std::vector<std::string>(2, "'Your' race not specified.\n"));
}

TEST_F(Model, NoRaceBeyondTheRelationTable)
{
    for (int i = 0; i < MAX_RACE; ++i)
        EXPECT_EQ(battle.AddRace("R" + std::to_string(i), sink), i);
    EXPECT_EQ(battle.AddRace("One too many", sink), std::nullopt);
    EXPECT_EQ(battle.Races().raceCount, MAX_RACE);
    EXPECT_EQ(battle.Races().races.size(), static_cast<std::size_t>(MAX_RACE));
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"Battle Simulator error in cbattle\nToo many races: 20, "
                                       "with max of 20\nIncrease # of races (MAX_RACE) in battle file."});
    // The search for a known name has to come before the check for room, otherwise a full table
    // would refuse R7.
    EXPECT_EQ(battle.AddRace("R7", sink), 7) << "known races are still found";

    EXPECT_EQ(battle.DeleteRace("R0"), 0);
    EXPECT_EQ(battle.AddRace("One too many", sink), MAX_RACE - 1);
}

TEST_F(Model, DeletingAGroupMovesTheOthersDown)
{
    const int a = *battle.AddRace("A", sink);
    battle.AddShipType({"Drone", "A", 1, 0, 0, 0, 0});
    for (int ships : {1, 2, 3})
        battle.CreateGroup(a, {ships, "Drone", 1, 0, 1, 1, std::nullopt, 0}, sink);
    battle.DeleteGroup(a, 0);
    // Only two groups are left, so index 5 is out of range and the call must change nothing.
    battle.DeleteGroup(a, 5);
    const CRace& race = *battle.Races().races[a];
    ASSERT_EQ(race.groupCount, 2);
    EXPECT_EQ(race.groups[0]->ships, 2);
    EXPECT_EQ(race.groups[1]->ships, 3);
}

// A copy of the forces is a value: its groups point to designs of its own, the battle's
// later changes leave it alone, and moved it keeps every address.
TEST_F(Model, TheForcesCopyAsAValue)
{
    battle.AddRace("A", sink);
    battle.AddRace("B", sink);
    battle.AddShipType({"Drone", "A", 1, 0, 0, 0, 0});
    battle.CreateGroup(0, {5, "Drone", 1, 0, 1, 1, std::nullopt, 0}, sink);
    CBattleForces copy;
    // Assignment has to aim the group pointers at the copied designs; taking the pointers over as
    // they are would leave them on the battle's own.
    copy = battle.Forces();
    const CGroup& group = *copy.raceTable.races[0]->groups[0];
    EXPECT_EQ(group.type, copy.shipTypes.Find("ADrone"));
    EXPECT_NE(group.type, battle.FindShipType("Drone", "A"));

    battle.AddShipType({"Drone", "A", 9, 0, 0, 0, 0});
    battle.SetAtWar(0, 1, false);
    battle.DeleteGroup(0, 0);
    EXPECT_EQ(group.type->drive, 1);
    EXPECT_EQ(group.ships, 5);
    EXPECT_EQ(copy.raceTable.races[0]->groupCount, 1);
    EXPECT_TRUE(copy.raceTable.AtWar(0, 1));

    const CShipType* design = group.type;
    // group and design still refer to what copy held. The comparisons show that a move hands over
    // the same objects, so the pointers between them stay right.
    const CBattleForces moved = std::move(copy);
    EXPECT_EQ(&*moved.raceTable.races[0]->groups[0], &group);
    EXPECT_EQ(moved.raceTable.races[0]->groups[0]->type, design);
}

TEST_F(Model, ClearEmptiesEverything)
{
    battle.AddRace("A", sink);
    battle.AddShipType({"Drone", "A", 1, 0, 0, 0, 0});
    battle.CreateGroup(0, {1, "Drone", 1, 0, 1, 1, std::nullopt, 0}, sink);
    for (int i = 0; i < 3; ++i)
        battle.Fight();

    battle.Clear();
    const CRaceTable& table = battle.Races();
    EXPECT_EQ(table.raceCount, 0);
    EXPECT_TRUE(table.races.empty());
    EXPECT_TRUE(battle.ShipTypes().empty());
    const CBattleStatistics& statistics = battle.Statistics();
    EXPECT_EQ(statistics.battleCount, 0);
    EXPECT_EQ(statistics.lengthSum, 0);
    EXPECT_EQ(statistics.lengthCounts.Total(), 0u);
    EXPECT_TRUE(statistics.races.empty());
    EXPECT_EQ(statistics.shortestBattle, 2000000000);
    EXPECT_EQ(statistics.longestBattle, 0);
    EXPECT_EQ(battle.AddRace("B", sink), 0);
}

TEST(CheckedAllocation, ExhaustedMemoryEndsTheProgramWithItsReport)
{
    void* block = CheckedZeroAlloc(4, sizeof(int), "cbattle", 933);
    EXPECT_EQ(static_cast<int*>(block)[3], 0);
    std::free(block);
    // EXPECT_EXIT runs the call in a child process, so the test program survives the exit. The
    // pattern allows other lines on stderr before the report but nothing after it.
    EXPECT_EXIT(CheckedAlloc(SIZE_MAX / 2, "util", 307), ::testing::ExitedWithCode(1),
                "(^|\n)Out of memory at util, 307\n$");
    // SIZE_MAX / 8 times 4 is about half of SIZE_MAX and still fits size_t, so the request fails
    // for its size and not through an overflowing product.
    EXPECT_EXIT(CheckedZeroAlloc(SIZE_MAX / 8, 4, "cbattle", 934), ::testing::ExitedWithCode(1),
                "(^|\n)Out of memory at cbattle, 934\n$");
}

} // namespace
