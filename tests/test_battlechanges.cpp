// The changes a recorder keeps: each operation of the battle taken back leaves the
// battle as it was, forces and results, and made again as it was after it, however
// often; the battle then fights as the battle it is.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/forceschanges.h"
#include "random/battlerandom.h"
#include "tests/battlefile.h"
#include "textio/writer.h"

namespace {

// The battle as the writer prints it, which serves here as its whole state: two battles count as
// equal when their texts are. A failed write is recorded as a test failure and gives an empty
// text, so that no missing value is read.
std::string TextOf(const CBattle& battle)
{
    const COutcome<std::string> text = BattleText(battle);
    EXPECT_TRUE(text);
    return text ? *text : std::string();
}

// One edit may hold several operations; they are then undone and redone as a single step. The sink
// takes what operations such as AddRace report.
struct CEditCase {
    const char* name;
    std::function<void(CBattle&, CMessageSink&)> edit;
};

TEST(Changes, EveryOperationIsTakenBackAndMadeAgain)
{
    // The lambdas below capture this by reference, so it has to live as long as the list of cases.
    const CGroupValues raider{9, "Raider", 1, 1.5, 1.3, 1, std::nullopt, 0};
    const std::vector<CEditCase> cases = {
        {"race added", [](CBattle& b, CMessageSink& m) { b.AddRace("Newcomer", m); }},
        {"race deleted with its designs, groups and relations",
         [](CBattle& b, CMessageSink&) { b.DeleteRace("Zorg"); }},
        {"last race deleted", [](CBattle& b, CMessageSink&) { b.DeleteRace("Quelt"); }},
        {"relation", [](CBattle& b, CMessageSink&) { b.SetAtWar(0, 2, true); }},
        {"design added",
         [](CBattle& b, CMessageSink&) {
             b.AddShipType({"Wall", "Xan", 0, 0, 0, 9, 0});
         }},
        {"design replaced, its groups' results restarted",
         [](CBattle& b, CMessageSink&) {
             b.AddShipType({"Fighter", "Zorg", 2.5, 2, 1.2, 1, 0});
         }},
        {"group added", [&raider](CBattle& b, CMessageSink& m) { b.CreateGroup(1, raider, m); }},
        {"group edited", [&raider](CBattle& b, CMessageSink&) { b.SetGroup(1, 0, raider, 2.5); }},
        {"group deleted", [](CBattle& b, CMessageSink&) { b.DeleteGroup(0, 1); }},
        {"statistics cleared", [](CBattle& b, CMessageSink&) { b.ClearStatistics(); }},
        {"battle cleared", [](CBattle& b, CMessageSink&) { b.Clear(); }},
        {"battle copied",
         [](CBattle& b, CMessageSink&) { b.CopyFrom(CBattleFile(SKIRMA_TEST_DATA "/duel.txt").battle); }},
        {"a race deleted, another added with a design and a group, in one step",
         [](CBattle& b, CMessageSink& m) {
             b.DeleteRace("Xan");
             // The index comes from AddRace, as the new Xan need not stand where the deleted one
             // stood.
             const int index = *b.AddRace("Xan", m);
             b.AddShipType({"Raider", "Xan", 1, 1, 1, 1, 0});
             b.CreateGroup(index, {3, "Raider", 1, 1, 1, 1, std::nullopt, 0}, m);
             b.SetAtWar(0, index, false);
         }},
    };
    for (const CEditCase& edit : cases) {
        SCOPED_TRACE(edit.name);
        CBattleFile file{SKIRMA_EXAMPLES "/skirmish.txt"};
        CBattle& battle = file.battle;
        // These battles give the edits results to lose: without them clearing the statistics would
        // change no text, and the check that the edit changed something would fail.
        for (int i = 0; i < 5; ++i)
            battle.Fight();
        // The reference draws from the same generator as the battle, which is why the state is
        // wound back between their fights below.
        CBattle reference(file.random);
        reference.CopyFrom(battle);
        const std::string before = TextOf(battle);

        // Recording starts after the five battles, so undoing brings back their results rather
        // than an unfought battle.
        CBattleRecorder recorder(battle);
        edit.edit(battle, file.sink);
        CBattleChanges changes = recorder.Finish();
        const std::string after = TextOf(battle);
        ASSERT_NE(after, before);

        // The second round shows that one set of changes can be applied back and forth again.
        for (int round = 0; round < 2; ++round) {
            const std::uint64_t revision = battle.Revision();
            battle.Undo(changes);
            // The revision rises even though the contents return to an earlier state, so whoever
            // compares revisions sees a change.
            EXPECT_GT(battle.Revision(), revision);
            EXPECT_EQ(TextOf(battle), before);
            battle.Redo(changes);
            EXPECT_EQ(TextOf(battle), after);
        }
        // Taken back, it fights as the battle it was, not as the engine was set up for.
        battle.Undo(changes);
        const std::uint32_t state = file.random.state;
        battle.Fight();
        file.random.state = state;
        reference.Fight();
        EXPECT_EQ(TextOf(battle), TextOf(reference));
    }
}

// Paste takes back what a text added when part of it fails, within the step of the edit.
TEST(Changes, ARecorderWithinAnotherTakesBackItsOwnChangesAlone)
{
    CBattleRandom random;
    CBattle battle(random);
    CRecordingMessageSink sink;
    CBattleRecorder outer(battle);
    battle.AddRace("Zorg", sink);
    {
        // The inner recorder ends with this block, before the outer one finishes.
        CBattleRecorder inner(battle);
        battle.AddRace("Xan", sink);
        battle.SetAtWar(0, 1, false);
        inner.TakeBack();
        EXPECT_EQ(battle.Races().raceCount, 1);
        EXPECT_TRUE(battle.AtWar(0, 1)) << "the relation toward the race gone is as it was";
        // Made after TakeBack while the inner recorder still lives: this change must reach the
        // outer one, as the undo and redo below check.
        battle.AddShipType({"Gun", "Zorg", 1, 1, 1, 1, 0});
    }
    const std::string after = TextOf(battle);
    CBattleChanges changes = outer.Finish();
    // Adding and deleting Quelt cancel out, so the battle is again in the state that the recorded
    // changes lead to, from which Undo starts.
    battle.AddRace("Quelt", sink); // no longer recorded
    battle.DeleteRace("Quelt");
    battle.Undo(changes);
    EXPECT_EQ(battle.Races().raceCount, 0);
    EXPECT_TRUE(battle.ShipTypes().empty());
    battle.Redo(changes);
    EXPECT_EQ(TextOf(battle), after);
}

} // namespace
