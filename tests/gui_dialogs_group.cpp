// The group editor on a battle built through the model, driven as a player does.
#include <QComboBox>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

#include "app/battlecommands.h"
#include "battle/battle.h"
#include "forces/shipmath.h"
#include "random/battlerandom.h"
#include "tests/dialogtest.h"
#include "tests/recordingsink.h"

namespace {

// A typical test hands Edit a script for the player's part, EditGroup runs the dialog with it, and
// the test then reads the outcome through Group, Statistics and GroupCount. SetUp gives alpha one
// Cruiser group with the figures of two battles, so a test can tell an edit that keeps the
// statistics from one that restarts them. The model's indexes are Zeta 0, alpha 1, Beta 2 and
// gamma 3. Scripts pick a race by its name, because its place in the sorted list is another one.
class GroupEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Model order differs from the lists' order: alpha, Beta, gamma, Zeta.
        battle.AddRace("Zeta", sink); // no designs
        // The returned optional is dereferenced without a test, so the whole fixture depends on
        // these races being accepted.
        alpha = *battle.AddRace("alpha", sink);
        beta = *battle.AddRace("Beta", sink);
        battle.AddRace("gamma", sink);
        battle.AddShipType({"Scout", "alpha", 1, 1, 1, 1, 0});
        battle.AddShipType({"Cruiser", "alpha", 10, 2, 5, 5, 10});
        battle.AddShipType({"freighter", "alpha", 10, 0, 0, 2, 10});
        battle.AddShipType({"Drone", "Beta", 1, 0, 2, 1, 0});
        // With zeros throughout, Hulk has no mass, the case in which a defence worked out from the
        // mass would divide by zero.
        battle.AddShipType({"Hulk", "gamma", 0, 0, 0, 0, 0});
        // The values are ships, design, drive, weapons, shields and cargo tech, cargo type and
        // cargo quantity. As 1.5, 2 and 1.25 differ, a swap of two of these techs would show in
        // the expected texts.
        battle.CreateGroup(alpha, {5, "Cruiser", 1.5, 2, 1.25, 1, "MAT", 3}, sink);
        // The statistics of two battles fought.
        CBattleStatistics two;
        // Start is given the races as they are now, so the Cruiser group has to be created before
        // it: groups[0] below belongs to that group.
        two.Start(battle.Races());
        two.battleCount = 2;
        CGroupStatistics& group = two.races[alpha].groups[0];
        // Records of 3 and 4 ships left make two battles and a sumLeft of 7, and the 9 ends up as
        // shotsFired. OkWithoutAChangeKeepsEveryFigure expects these very numbers.
        group.Record(3);
        group.Record(4);
        group.Record(CShotCounts{9, 0, 0, 0});
        battle.AddStatistics(two);
    }

    // Both indexes are the model's and go unchecked. A test that expects a new group therefore
    // asserts GroupCount before it reads that group.
    const CGroup& Group(int race, int index) { return *battle.Races().races[race]->groups[index]; }
    const CGroupStatistics& Statistics(int race, int index)
    {
        return battle.Statistics().races[race].groups[index];
    }
    int GroupCount(int race) { return battle.Races().races[race]->groupCount; }

    // Runs the group editor; act plays the player's part and leaves with OK or Cancel.
    bool Edit(bool newGroup, int race, int group, std::function<void(QDialog&)> act)
    {
        // The script must be queued first, because EditGroup does not return until its dialog is
        // closed. The optional it returns has a value after OK and none after Cancel or a refusal.
        modals.Answer(std::move(act));
        return EditGroup(battle, newGroup, race, group, sink, nullptr).has_value();
    }

    CRecordingMessageSink sink;
    CBattleRandom random;
    // Members are built in the order they are declared, so random has to stand above battle, whose
    // initializer uses it.
    CBattle battle{random};
    ModalAnswers modals;
    int alpha = -1;
    int beta = -1;
};

TEST_F(GroupEditorTest, EditingAGroupShowsItAndCancelKeepsTheModel)
{
    const bool result = Edit(false, alpha, 0, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Edit Battle Group");
        auto* race = Find<QComboBox>(d, "race");
        auto* design = Find<QComboBox>(d, "shipType");
        EXPECT_FALSE(race->isEnabled());
        EXPECT_EQ(race->currentText(), "alpha");
        EXPECT_EQ(Entries(*design), QStringList({"Cruiser", "freighter", "Scout"}));
        EXPECT_EQ(design->currentText(), "Cruiser");
        // The order is ships, then drive, weapon, shield and cargo tech, then the cargo carried. A
        // real number without a fraction keeps its point, as in "2.", while the ships are a plain
        // integer.
        EXPECT_EQ(GroupFields(d), "5 1.5 2. 1.25 1. 3.");
        // Loaded mass 7.5 + 10 + 5 + 10 + 3 / 1 = 35.5.
        EXPECT_EQ(GroupLabels(d), "10.00 2 5.00 5.00 10.00 10.000 5.909 20.000");
        EXPECT_EQ(CutLabels(d), QStringList());
        // The race cannot be changed, so the keyboard starts at the design.
        EXPECT_EQ(KeyboardOrder(*design, 11),
                  QStringList({"shipType", "ships", "driveTech", "weaponTech", "shieldTech", "cargoTech",
                               "cargoCarried", "copy", "ok", "cancel", "shipType"}));
        TypeInto(Find<QLineEdit>(d, "ships"), "50");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(Group(alpha, 0).ships, 5);
    EXPECT_EQ(GroupCount(alpha), 1);
    EXPECT_TRUE(modals.seen.empty());
}

TEST_F(GroupEditorTest, NewGroupStartsAtTheFirstRaceAndDesignAndFollowsEveryKey)
{
    // Race index 0 is Zeta in the model, yet the dialog opens on alpha: a new group starts at the
    // top of the sorted list, not at the indexes passed in.
    Edit(true, 0, 0, [&](QDialog& d) {
        auto* race = Find<QComboBox>(d, "race");
        EXPECT_TRUE(race->isEnabled());
        EXPECT_EQ(Entries(*race), QStringList({"alpha", "Beta", "gamma", "Zeta"}));
        EXPECT_EQ(race->currentText(), "alpha");
        EXPECT_EQ(Find<QComboBox>(d, "shipType")->currentText(), "Cruiser");
        EXPECT_EQ(GroupFields(d), "0 1. 1. 1. 1. 0.");
        // Without cargo the mass is 7.5 + 10 + 5 + 10 = 32.5, so the defence is 5 * 3.107232505954
        // / 3.1913 = 4.868. The last figure grows with the cargo tech: 20 at 1, 40 at 2, 0 at 0.
        EXPECT_EQ(GroupLabels(d), "10.00 2 5.00 5.00 10.00 5.000 4.868 20.000");
        EXPECT_TRUE(HasFocusSoon(race));
        EXPECT_EQ(KeyboardOrder(*race, 2), QStringList({"race", "shipType"}));

        TypeInto(Find<QLineEdit>(d, "cargoCarried"), "20"); // loaded mass 52.5
        EXPECT_EQ(Text(d, "defence"), "4.149");
        TypeInto(Find<QLineEdit>(d, "cargoTech"), "2"); // 20 / 2 + 32.5
        EXPECT_EQ(GroupLabels(d), "10.00 2 5.00 5.00 10.00 5.000 4.452 40.000");
        TypeInto(Find<QLineEdit>(d, "weaponTech"), "3");
        EXPECT_EQ(Text(d, "attack"), "15.000");
        TypeInto(Find<QLineEdit>(d, "shieldTech"), "2");
        EXPECT_EQ(Text(d, "defence"), "8.904");
        // Cargo tech 0 carries the cargo without mass and without dividing by it.
        TypeInto(Find<QLineEdit>(d, "cargoTech"), "0");
        EXPECT_EQ(GroupLabels(d), "10.00 2 5.00 5.00 10.00 15.000 9.737 0.000");
        // The number of ships and the drive tech take part in no figure.
        TypeInto(Find<QLineEdit>(d, "ships"), "x");
        // These two edits come last on purpose of order: once the ships hold "x", a later edit of
        // the shield tech would stop at them with a message, as
        // DefenceFollowsFieldsThatOnlyOkReads shows.
        TypeInto(Find<QLineEdit>(d, "driveTech"), "y");
        EXPECT_TRUE(modals.seen.empty());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
}

TEST_F(GroupEditorTest, ChoosingARaceRefillsTheDesignsAndShowsStoredFieldsAgain)
{
    Edit(true, 0, 0, [&](QDialog& d) {
        auto* design = Find<QComboBox>(d, "shipType");
        Choose(design, "Scout");
        // Scout's mass is 1 + 1 + 1 = 3, its single attack counting the weapons once:
        // 3.107232505954 / 1.4422 = 2.154.
        EXPECT_EQ(GroupLabels(d), "1.00 1 1.00 1.00 0.00 1.000 2.154 0.000");
        TypeInto(Find<QLineEdit>(d, "ships"), "7"); // not read back yet

        // A design without attacks still counts its weapons once here: mass 2 + 1 + 1.
        Choose(Find<QComboBox>(d, "race"), "Beta");
        EXPECT_EQ(Entries(*design), QStringList({"Drone"}));
        // The mass of 4 gives 3.107232505954 / 1.5874 = 1.957. Counting only half the weapons, as
        // (attacks + 1) / 2 would, makes the mass 3 and the defence 2.154.
        EXPECT_EQ(GroupLabels(d), "1.00 0 2.00 1.00 0.00 2.000 1.957 0.000");
        EXPECT_EQ(Text(d, "ships"), "0");

        // A design of zeros has no mass: every figure is 0.
        Choose(Find<QComboBox>(d, "race"), "gamma");
        EXPECT_EQ(GroupLabels(d), "0.00 0 0.00 0.00 0.00 0.000 0.000 0.000");

        // A negative loaded mass has no cube root: shown as the C library prints it.
        Choose(Find<QComboBox>(d, "race"), "alpha");
        // The Cruiser's loaded mass becomes 32.5 - 100 / 1 = -67.5. Raising a negative number to a
        // fractional power yields NaN, unlike the zero mass above, which shows 0.
        Paste(Find<QLineEdit>(d, "cargoCarried"), "-100");
        EXPECT_EQ(Text(d, "defence"), "-nan");
        EXPECT_TRUE(modals.seen.empty());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(GroupCount(alpha), 1);
}

TEST_F(GroupEditorTest, FieldErrorsRaiseTheirMessageAndTakeTheFocus)
{
    const bool result = Edit(true, 0, 0, [&](QDialog& d) {
        auto* weaponTech = Find<QLineEdit>(d, "weaponTech");
        // The answer is queued before the key that raises the box: the box is modal, so the script
        // could not go on to answer it afterwards.
        modals.AnswerBox(QMessageBox::Ok);
        TypeInto(weaponTech, "");
        // A failed ASSERT returns from this lambda only. The rest of the script, with the key that
        // leaves the dialog, is then skipped, while the test body goes on.
        ASSERT_EQ(modals.Texts(), "Please enter a number.");
        EXPECT_EQ(modals.seen[0].title, "Orvane Battle Simulator");
        EXPECT_EQ(modals.seen[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(HasFocusSoon(weaponTech));
        // The figures follow what could be read: the attack of weapon tech 1.
        EXPECT_EQ(Text(d, "attack"), "5.000");
        // This puts a readable number back, so that OK later complains about the ships alone. It
        // is also the weapons tech that the added group must have.
        TypeInto(weaponTech, "2");

        auto* ships = Find<QLineEdit>(d, "ships");
        TypeInto(ships, "1.5");
        // Return in a field acts as OK, which reads the fields and, on an error, leaves the dialog
        // open.
        modals.AnswerBox(QMessageBox::Ok);
        QTest::keyClick(ships, Qt::Key_Return);
        EXPECT_EQ(modals.Texts(), "Please enter a number.|Please enter an integer.");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(HasFocusSoon(ships));
        // The refused text is left selected, so the next keys replace it instead of being
        // appended. The "-5" and the "0" below rely on that.
        EXPECT_EQ(ships->selectedText(), "1.5");
        // Fewer than no ships are refused with the range; none is a placeholder.
        QTest::keyClicks(ships, "-5");
        modals.AnswerBox(QMessageBox::Ok);
        QTest::keyClick(ships, Qt::Key_Return);
        EXPECT_EQ(modals.seen.back().text, "Please enter an integer between 0 and 2147483647.");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(HasFocusSoon(ships));
        EXPECT_EQ(ships->selectedText(), "-5");
        QTest::keyClicks(ships, "0");
        QTest::keyClick(ships, Qt::Key_Return);
    });
    EXPECT_TRUE(result);
    ASSERT_EQ(GroupCount(alpha), 2);
    EXPECT_EQ(Group(alpha, 1).ships, 0);
    EXPECT_EQ(Group(alpha, 1).weaponsTech, 2);
}

TEST_F(GroupEditorTest, OkAddsANewGroupThroughTheModel)
{
    const bool result = Edit(true, 0, 0, [&](QDialog& d) {
        TypeInto(Find<QLineEdit>(d, "ships"), "12");
        TypeInto(Find<QLineEdit>(d, "shieldTech"), "1.5");
        TypeInto(Find<QLineEdit>(d, "cargoCarried"), "4");
        ClickOk(d);
    });
    EXPECT_TRUE(result);
    ASSERT_EQ(GroupCount(alpha), 2);
    const CGroup& made = Group(alpha, 1);
    EXPECT_EQ(made.typeName, "Cruiser");
    // The group must point at the very design held by the battle, not just carry its name.
    EXPECT_EQ(made.type, battle.FindShipType("Cruiser", "alpha"));
    EXPECT_EQ(made.ships, 12);
    // The statistics of a new group start with its full strength as the ships left.
    EXPECT_EQ(Statistics(alpha, 1).left, 12);
    EXPECT_EQ(made.shieldsTech, 1.5);
    // The editor has no field for the cargo type, so a new group gets "-", even with 4 units of
    // cargo aboard.
    EXPECT_EQ(made.cargoType, "-");
    EXPECT_EQ(made.cargoQuantity, 4);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(GroupEditorTest, OkChangesTheEditedGroupInPlace)
{
    const bool result = Edit(false, alpha, 0, [&](QDialog& d) {
        Choose(Find<QComboBox>(d, "shipType"), "Scout");
        TypeInto(Find<QLineEdit>(d, "ships"), "8");
        TypeInto(Find<QLineEdit>(d, "driveTech"), "3");
        TypeInto(Find<QLineEdit>(d, "cargoCarried"), "0");
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_TRUE(result);
    ASSERT_EQ(GroupCount(alpha), 1);
    const CGroup& group = Group(alpha, 0);
    EXPECT_EQ(group.typeName, "Scout");
    EXPECT_EQ(group.type, battle.FindShipType("Scout", "alpha"));
    EXPECT_EQ(group.ships, 8);
    EXPECT_EQ(group.driveTech, 3);
    EXPECT_EQ(group.weaponsTech, 2);
    EXPECT_EQ(group.shieldsTech, 1.25);
    EXPECT_EQ(group.cargoQuantity, 0);
    // Scout's mass 3 at shields tech 1.25: the dialog's figure.
    EXPECT_EQ(group.defence, 1.25 * 1 * 3.107232505954 / std::pow(3.0, 0.3333333333333));
    // What the editor does not edit stays; the figures of the group of other values
    // start again, over the battles it fights from now on.
    EXPECT_EQ(group.cargoType, "MAT");
    const CGroupStatistics& statistics = Statistics(alpha, 0);
    EXPECT_EQ(statistics.left, 8);
    EXPECT_EQ(statistics.battles, 0);
    // Both counters are unsigned, so a sum of zero means that each of them went back to zero.
    EXPECT_EQ(statistics.sumLeft + statistics.shotsFired, 0u);
    // The minimum starts at the group's full strength and the maximum at 0, so a first result
    // between 0 and 8 ships can set both.
    EXPECT_EQ(statistics.minLeft, 8);
    EXPECT_EQ(statistics.maxLeft, 0);
    EXPECT_EQ(statistics.leftCounts.Total(), 0u);
    EXPECT_EQ(battle.Statistics().battleCount, 2) << "the battles fought stay counted";
}

// OK without a change changes nothing: not the figures, not the modified state.
TEST_F(GroupEditorTest, OkWithoutAChangeKeepsEveryFigure)
{
    const std::uint64_t revision = battle.Revision();
    // OK reports success even when nothing was changed; the unchanged revision below is what tells
    // the two cases apart.
    EXPECT_EQ(Edit(false, alpha, 0, [&](QDialog& d) { ClickOk(d); }), 1);
    EXPECT_EQ(battle.Revision(), revision);
    const CGroupStatistics& statistics = Statistics(alpha, 0);
    EXPECT_EQ(statistics.battles, 2);
    EXPECT_EQ(statistics.sumLeft, 7u);
    EXPECT_EQ(statistics.shotsFired, 9u);
}

TEST_F(GroupEditorTest, DefenceFollowsFieldsThatOnlyOkReads)
{
    Edit(false, alpha, 0, [&](QDialog& d) {
        TypeInto(Find<QLineEdit>(d, "ships"), "x"); // read by nothing until OK
        modals.AnswerBox(QMessageBox::Ok);
        // Reading back goes through the fields in order and ends at the first error. The ships
        // come before the shield tech, so the 2 is not stored and the defence keeps its old value.
        TypeInto(Find<QLineEdit>(d, "shieldTech"), "2"); // read back stops at the ships
        EXPECT_EQ(modals.Texts(), "Please enter an integer.");
        EXPECT_EQ(Text(d, "defence"), "5.909"); // still shields tech 1.25
        // The ships must be readable again before OK, which would otherwise refuse. OK then reads
        // the fields afresh and so picks up the shields tech 2 that was skipped.
        TypeInto(Find<QLineEdit>(d, "ships"), "5");
        ClickOk(d);
    });
    EXPECT_EQ(Group(alpha, 0).shieldsTech, 2);
    // EXPECT_EQ compares doubles exactly, so the order of the factors and the shortened exponent
    // matter: 1.0 / 3 would give a slightly different result. The mass is 35.5, with 3 units of
    // cargo at cargo tech 1.
    EXPECT_EQ(Group(alpha, 0).defence, 2 * 5 * 3.107232505954 / std::pow(35.5, 0.3333333333333));
}

TEST_F(GroupEditorTest, CopyMakesANewGroupOfTheSameSettings)
{
    const bool result = Edit(false, alpha, 0, [&](QDialog& d) {
        auto* race = Find<QComboBox>(d, "race");
        // Copy adds nothing by itself. It turns the open dialog into one for a new group with the
        // same fields, which is why the race can now be chosen.
        QTest::mouseClick(Find<QPushButton>(d, "copy"), Qt::LeftButton);
        EXPECT_TRUE(race->isEnabled());
        EXPECT_EQ(GroupFields(d), "5 1.5 2. 1.25 1. 3.");
        ClickOk(d);
    });
    EXPECT_TRUE(result);
    ASSERT_EQ(GroupCount(alpha), 2);
    const CGroup& copy = Group(alpha, 1);
    EXPECT_EQ(copy.typeName, "Cruiser");
    EXPECT_EQ(copy.ships, 5);
    EXPECT_EQ(Statistics(alpha, 1).left, 5);
    EXPECT_EQ(copy.driveTech, 1.5);
    EXPECT_EQ(copy.weaponsTech, 2);
    EXPECT_EQ(copy.shieldsTech, 1.25);
    EXPECT_EQ(copy.cargoTech, 1);
    EXPECT_EQ(copy.cargoQuantity, 3);
    // The original carries "MAT", but the copy takes over just what the dialog shows, so its cargo
    // type is that of a new group.
    EXPECT_EQ(copy.cargoType, "-");
    EXPECT_EQ(Statistics(alpha, 1).battles, 0);
    EXPECT_EQ(Statistics(alpha, 0).sumLeft, 7u); // the edited group is untouched
}

TEST_F(GroupEditorTest, CopyToAnotherRaceOrCancelAfterCopy)
{
    Edit(false, alpha, 0, [&](QDialog& d) {
        QTest::mouseClick(Find<QPushButton>(d, "copy"), Qt::LeftButton);
        // Leaving after Copy must add no group, since the model changes on OK alone.
        QTest::mouseClick(Find<QPushButton>(d, "cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(GroupCount(alpha), 1);

    const bool result = Edit(false, alpha, 0, [&](QDialog& d) {
        QTest::mouseClick(Find<QPushButton>(d, "copy"), Qt::LeftButton);
        Choose(Find<QComboBox>(d, "race"), "Beta");
        ClickOk(d);
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(GroupCount(alpha), 1);
    ASSERT_EQ(GroupCount(beta), 1);
    EXPECT_EQ(Group(beta, 0).typeName, "Drone");
    // The design falls back to Beta's first, Drone, but the 5 ships stay: the fields are shown
    // again from the copied settings, not from the defaults of a new group.
    EXPECT_EQ(Group(beta, 0).ships, 5);
    EXPECT_EQ(Group(alpha, 0).typeName, "Cruiser");
}

TEST_F(GroupEditorTest, NoGroupWithoutARaceOrADesign)
{
    // The race Zeta has no design: OK is refused, the design list takes the focus.
    Edit(true, 0, 0, [&](QDialog& d) {
        Choose(Find<QComboBox>(d, "race"), "Zeta");
        EXPECT_EQ(Find<QComboBox>(d, "shipType")->count(), 0);
        modals.AnswerBox(QMessageBox::Ok);
        ClickOk(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(HasFocusSoon(Find<QComboBox>(d, "shipType")));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    // Checked before seen[0] is read, and proof that the refusal raised a single box.
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen[0].text, "The race Zeta has no ship design. Add one with Forces > Ships first.");
    EXPECT_EQ(modals.seen[0].icon, QMessageBox::Warning);

    // This battle shares the fixture's random source but has no races, so both lists in the dialog
    // are empty.
    CBattle empty(random);
    modals.Answer([&](QDialog& d) {
        EXPECT_EQ(GroupLabels(d), "0.00 0 0.00 0.00 0.00 0.000 0.000 0.000");
        modals.AnswerBox(QMessageBox::Ok);
        ClickOk(d);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_FALSE(EditGroup(empty, true, 0, 0, sink, nullptr));
    // The box about Zeta is still first in the list, so this one is read from the back.
    EXPECT_EQ(modals.seen.back().text,
              "The battle has no race to own the group. Add a race with Forces > Races first.");
    EXPECT_TRUE(sink.messages.empty()); // the model was never asked
}

TEST_F(GroupEditorTest, AGroupThatIsNotThereIsNotEdited)
{
    // No answer is queued, so these calls must return without opening a dialog. Alpha has just
    // group 0, and with four races the index 4 is the first one past the end.
    EXPECT_FALSE(EditGroup(battle, false, alpha, 1, sink, nullptr));
    EXPECT_FALSE(EditGroup(battle, false, -1, 0, sink, nullptr));
    EXPECT_FALSE(EditGroup(battle, false, 4, 0, sink, nullptr));
}

// The defence the editor gives a group is the one of the empty mass that the battle
// reports, on a design whose two orders of adding shields and cargo round apart.
TEST_F(GroupEditorTest, TheDefenceStandsOnTheEmptyMassOfTheBattle)
{
    battle.AddShipType({"Slab", "alpha", 10.39, 1, 19.93, 19.27, 16.62});
    const CShipType& slab = *battle.FindShipType("Slab", "alpha");
    const auto defence = [&](double mass) { return Defence(1.25, slab.shields, mass, kCubeRootExponent); };
    // With one attack the weapons count in full, 19.93 * (1 + 1) / 2. Floating-point addition is
    // not associative, so the order of the terms can change the last bits of the total of 66.21.
    const double shieldsFirst = DesignMass(19.93, 19.27, 16.62, 10.39, MassOrder::ShieldsFirst);
    // A guard for the test itself: if both orders gave the same defence, the comparison at the end
    // could not tell which mass the editor used.
    ASSERT_NE(defence(EmptyMass(slab)), defence(shieldsFirst));
    ASSERT_TRUE(Edit(false, alpha, 0, [&](QDialog& d) {
        Choose(Find<QComboBox>(d, "shipType"), "Slab");
        // Without cargo the loaded mass equals the empty mass. The 3 units that SetUp loaded would
        // otherwise be part of the defence.
        TypeInto(Find<QLineEdit>(d, "cargoCarried"), "0");
        ClickOk(d);
    }));
    EXPECT_EQ(Group(alpha, 0).defence, defence(EmptyMass(slab)));
}

} // namespace
