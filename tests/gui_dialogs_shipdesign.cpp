// The ship design editor on a battle built through the model, driven as a player does.
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/battlecommands.h"
#include "battle/battle.h"
#include "forces/shipmath.h"
#include "random/battlerandom.h"
#include "tests/dialogtest.h"
#include "tests/recordingsink.h"

namespace {

// Drives the modal ship design editor the way a player does and compares what it shows and what it
// leaves in the battle. SetUp builds a small battle through the model. A test then hands Edit a
// function that types, chooses and presses keys in the open dialog, and once the dialog is closed
// it reads the stored designs back as text through Design. Message boxes are answered by the same
// ModalAnswers object, so an answer is queued before the key or click that raises the box. The
// texts collected there show which refusals came up, and an empty collection shows that none did.
class ShipDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The races go in as Zeta, alpha, Beta and the designs as Scout, Cruiser, freighter, so a
        // sorted list differs from the order of entry. The mixed case also tells a sort that
        // ignores case (alpha, Beta, Zeta) from one by character code, which would put alpha last.
        battle.AddRace("Zeta", sink); // no designs
        alpha = *battle.AddRace("alpha", sink);
        battle.AddRace("Beta", sink);
        // The five figures after the two names are drive, attacks, weapons, shields and cargo, the
        // order in which Design prints them.
        battle.AddShipType({"Scout", "alpha", 1, 1, 1, 1, 0});
        battle.AddShipType({"Cruiser", "alpha", 10, 2, 5, 5, 10});
        battle.AddShipType({"freighter", "alpha", 10, 0, 0, 2, 10});
        battle.AddShipType({"Drone", "Beta", 1, 0, 2, 1, 0});
        // The group reaches its design through a pointer, which lets a test see whether an edit
        // arrives at ships already in the battle.
        battle.CreateGroup(alpha, {5, "Cruiser", 1, 1, 1, 1, std::nullopt, 0}, sink);
        cruiser = battle.FindShipType("Cruiser", "alpha");
    }

    // Runs the Ships command's editor; act plays the player's part.
    void Edit(std::function<void(QDialog&)> act)
    {
        // The answer has to be queued first, because EditShipDesign runs the dialog before it
        // returns.
        modals.Answer(std::move(act));
        EditShipDesign(battle, nullptr);
    }

    std::string Design(const std::string& name, const std::string& race)
    {
        const CShipType* type = battle.FindShipType(name, race);
        // A design is looked up by name and race together, so the same name under another race
        // does not count, and "none" stands for a missing design.
        if (type == nullptr)
            return "none";
        // With %g a figure takes at most 13 characters and the attacks at most 11, so the five
        // values and their spaces stay far below 200.
        char text[200];
        std::snprintf(text, sizeof text, "%g %d %g %g %g", type->drive, type->attacks, type->weapons,
                      type->shields, type->cargo);
        return text;
    }

    CRecordingMessageSink sink;
    // Must stay declared before the battle, which is constructed with it: members are initialised
    // in the order of their declaration.
    CBattleRandom random;
    CBattle battle{random};
    ModalAnswers modals;
    int alpha = -1;
    // The address of the design before any edit, kept to check that an edit changes the object and
    // does not put another in its place.
    const CShipType* cruiser = nullptr;
};

QLineEdit* DesignName(const QDialog& d)
{
    // QComboBox has a line edit only while it is editable, otherwise this is null. Its text is the
    // name typed, which need not be an entry of the list.
    return Find<QComboBox>(d, "shipType")->lineEdit();
}

TEST_F(ShipDesignTest, OpensAtTheFirstRaceAndDesignWithTheirFigures)
{
    Edit([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Ship Design");
        auto* race = Find<QComboBox>(d, "race");
        auto* design = Find<QComboBox>(d, "shipType");
        EXPECT_EQ(Entries(*race), QStringList({"alpha", "Beta", "Zeta"}));
        EXPECT_EQ(race->currentText(), "alpha");
        EXPECT_EQ(Entries(*design), QStringList({"Cruiser", "freighter", "Scout"}));
        EXPECT_EQ(design->currentText(), "Cruiser");
        // The nine fields are the five figures of the design followed by four technologies, which
        // start at 1 because a design does not store them.
        EXPECT_EQ(DesignFields(d), "10. 2 5. 5. 10. 1. 1. 1. 1.");
        // Weapons mass 7.5, empty 32.5, a full hold of 20.
        EXPECT_EQ(DesignLabels(d), "32.500 52.500 6.154 3.810 4.868 4.149 5.000 20.000");
        EXPECT_EQ(CutLabels(d), QStringList());
        // Fourteen steps pass the thirteen controls once and come back to the race, which shows
        // that the Tab order is a closed ring.
        EXPECT_EQ(KeyboardOrder(*race, 14),
                  QStringList({"race", "drive", "driveTech", "attacks", "weapons", "weaponTech", "shields",
                               "shieldTech", "cargo", "cargoTech", "ok", "cancel", "shipType", "race"}));

        DesignName(d)->setFocus();
        // An arrow key picks the next design of the list and loads its figures, unlike a name that
        // is typed.
        QTest::keyClick(DesignName(d), Qt::Key_Down);
        EXPECT_EQ(DesignName(d)->text(), "freighter");
        EXPECT_EQ(DesignFields(d), "10. 0 0. 2. 10. 1. 1. 1. 1.");
        Choose(design, "Scout");
        EXPECT_EQ(DesignFields(d), "1. 1 1. 1. 0. 1. 1. 1. 1.");
        // The Scout weighs 1 + 1 + 1 + 0 = 3, and its speed is 20 * 1 / 3 = 6.667. Without cargo
        // the loaded figures equal the empty ones.
        EXPECT_EQ(DesignLabels(d), "3.000 3.000 6.667 6.667 2.154 2.154 1.000 0.000");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(Design("Scout", "alpha"), "1 1 1 1 0");
    EXPECT_TRUE(modals.seen.empty());
}

TEST_F(ShipDesignTest, FiguresFollowEveryKey)
{
    Edit([&](QDialog& d) {
        for (const char* name : {"drive", "attacks", "weapons", "shields", "cargo"})
            TypeInto(Find<QLineEdit>(d, name), "0");
        // With no mass at all the speeds and the defence are shown as 0 and not as the result of a
        // division by zero.
        EXPECT_EQ(DesignLabels(d), "0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000");
        // Without attacks the weapons still weigh once here.
        TypeInto(Find<QLineEdit>(d, "weapons"), "5");
        EXPECT_EQ(Text(d, "unloadedMass"), "5.000");
        TypeInto(Find<QLineEdit>(d, "drive"), "5");
        TypeInto(Find<QLineEdit>(d, "driveTech"), "2");
        // Drive 5 and weapons 5 weigh 10, and the speed is 20 * 5 * 2 / 10 = 20.
        EXPECT_EQ(Text(d, "unloadedSpeed"), "20.000");
        TypeInto(Find<QLineEdit>(d, "cargo"), "10");
        TypeInto(Find<QLineEdit>(d, "cargoTech"), "3");
        // The empty mass is 5 + 5 + 10 = 20. The hold takes 60 at cargo technology 3 but adds only
        // 60 / 3 = 20 to the mass, so the loaded ship weighs 40 and its speed halves from 10 to 5.
        EXPECT_EQ(DesignLabels(d), "20.000 40.000 10.000 5.000 0.000 0.000 5.000 60.000");
        TypeInto(Find<QLineEdit>(d, "weaponTech"), "2");
        TypeInto(Find<QLineEdit>(d, "shields"), "5");
        TypeInto(Find<QLineEdit>(d, "shieldTech"), "1.5");
        // Shields of 5 raise the masses to 25 and 45, so the speeds are 200 / 25 = 8 and 200 / 45
        // = 4.444. Weapon technology 2 doubles the attack from 5 to 10.
        EXPECT_EQ(DesignLabels(d), "25.000 45.000 8.000 4.444 7.970 6.552 10.000 60.000");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_TRUE(modals.seen.empty());
}

TEST_F(ShipDesignTest, RangesAreCheckedKeyByKey)
{
    Edit([&](QDialog& d) {
        auto* drive = Find<QLineEdit>(d, "drive");
        modals.AnswerBox(QMessageBox::Ok);
        // Of 1, 10, 100, 1000 and 10001 only the last is out of range, so one answer is enough.
        TypeInto(drive, "10001");
        ASSERT_EQ(modals.Texts(), "Please enter a number between 0. and 10000..");
        EXPECT_TRUE(HasFocusSoon(drive));
        EXPECT_EQ(drive->selectedText(), "10001");
        // The refused text is still selected, so these keys replace it. The limit of 10000 itself
        // is accepted, and the mass becomes 10000 + 7.5 + 5 + 10.
        QTest::keyClicks(drive, "10000");
        EXPECT_EQ(Text(d, "unloadedMass"), "10022.500");
        EXPECT_EQ(CutLabels(d), QStringList());

        modals.AnswerBox(QMessageBox::Ok);
        Paste(drive, "-1");
        // A valid drive is put back before the other fields are tried, so that the boxes that
        // follow are about those fields.
        Paste(drive, "1");
        Paste(Find<QLineEdit>(d, "cargo"), "-5"); // no range on the cargo
        modals.AnswerBox(QMessageBox::Ok);
        Paste(Find<QLineEdit>(d, "attacks"), "10001");
        modals.AnswerBox(QMessageBox::Ok);
        Paste(Find<QLineEdit>(d, "attacks"), "1.5");
        Paste(Find<QLineEdit>(d, "attacks"), "3");
        modals.AnswerBox(QMessageBox::Ok);
        Paste(Find<QLineEdit>(d, "weaponTech"), "1e5");
        // The texts add up over the whole test, so the first entry is the box for 10001 above. The
        // negative cargo adds none.
        EXPECT_EQ(modals.Texts(), "Please enter a number between 0. and 10000..|"
                                  "Please enter a number between 0. and 10000..|"
                                  "Please enter an integer between 0 and 10000.|"
                                  "Please enter an integer.|"
                                  "Please enter a number between 0. and 10000..");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(Design("Cruiser", "alpha"), "10 2 5 5 10");
}

TEST_F(ShipDesignTest, OkReplacesADesignInPlace)
{
    Edit([&](QDialog& d) {
        TypeInto(Find<QLineEdit>(d, "drive"), "12");
        TypeInto(Find<QLineEdit>(d, "shieldTech"), "3"); // the preview only
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(battle.FindShipType("Cruiser", "alpha"), cruiser);
    EXPECT_EQ(Design("Cruiser", "alpha"), "12 2 5 5 10");
    // The group sees the new drive through its pointer, without being touched itself.
    EXPECT_EQ(battle.Races().races[alpha]->groups[0]->type->drive, 12);
    EXPECT_EQ(battle.ShipTypes().size(), 4u);
}

TEST_F(ShipDesignTest, ATypedNameIsTakenAsTyped)
{
    // Typing the name of another design neither loads it nor loses the values typed.
    Edit([&](QDialog& d) {
        Choose(Find<QComboBox>(d, "shipType"), "Scout");
        TypeInto(Find<QLineEdit>(d, "drive"), "7");
        TypeInto(DesignName(d), "Cruiser");
        // Leaving the field and pressing Return are the moments when an editable combo box can
        // select the entry that matches its text, so both are tried.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Text(d, "drive"), "7");
        DesignName(d)->setFocus();
        QTest::keyClick(DesignName(d), Qt::Key_Return);
    });
    // The Scout's figures with drive 7 overwrite the Cruiser, while the Scout keeps its own.
    EXPECT_EQ(Design("Cruiser", "alpha"), "7 1 1 1 0");
    EXPECT_EQ(Design("Scout", "alpha"), "1 1 1 1 0");

    Edit([&](QDialog& d) {
        TypeInto(DesignName(d), "Destroyer");
        ClickOk(d);
    });
    EXPECT_EQ(Design("Destroyer", "alpha"), "7 1 1 1 0");
    EXPECT_TRUE(modals.seen.empty());
}

TEST_F(ShipDesignTest, DesignNamesAreOneWordOfAtMostTwentyCharacters)
{
    const std::string twenty(20, 'x');
    Edit([&](QDialog& d) {
        TypeInto(DesignName(d), QString::fromStdString(twenty + "y"));
        // Queued only now because typing the name raises no box. The check comes with the
        // read-back on OK.
        modals.AnswerBox(QMessageBox::Ok);
        ClickOk(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(modals.Texts(), "Please enter no more than 20 characters.");
        EXPECT_EQ(DesignName(d)->selectedText().size(), 21);
        // Every read-back checks the name, also one caused by a key in a number field.
        modals.AnswerBox(QMessageBox::Ok);
        TypeInto(Find<QLineEdit>(d, "cargo"), "0");
        EXPECT_EQ(modals.seen.size(), 2u);
        // A name of two words would come back from a battle file as another design.
        TypeInto(DesignName(d), "Heavy Cruiser");
        // Forgets the two boxes about the length, so that the next comparison sees only the one
        // about the spaces.
        modals.seen.clear();
        modals.AnswerBox(QMessageBox::Ok);
        ClickOk(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(modals.Texts(),
                  "Please enter a name of one word, without spaces, tabs, \"[\", \",\" or \"]\": "
                  "a battle file splits names at them.");
        EXPECT_EQ(DesignName(d)->selectedText(), "Heavy Cruiser");
        TypeInto(DesignName(d), QString::fromStdString(twenty));
        ClickOk(d);
    });
    // The cargo of 0 typed during a refused read-back stayed in its field and is stored now.
    // Twenty characters are still allowed.
    EXPECT_EQ(Design(twenty, "alpha"), "10 2 5 5 0");
    EXPECT_EQ(battle.FindShipType("Heavy Cruiser", "alpha"), nullptr);
}

TEST_F(ShipDesignTest, ARaceWithoutDesignsGetsACopyOfTheDesignShown)
{
    Edit([&](QDialog& d) {
        Choose(Find<QComboBox>(d, "race"), "Zeta");
        EXPECT_EQ(Find<QComboBox>(d, "shipType")->count(), 0);
        // An empty list leaves the name and the figures of the previous race's design standing,
        // and OK stores them for Zeta.
        EXPECT_EQ(DesignName(d)->text(), "Cruiser");
        EXPECT_EQ(DesignFields(d), "10. 2 5. 5. 10. 1. 1. 1. 1.");
        ClickOk(d);
    });
    EXPECT_EQ(Design("Cruiser", "Zeta"), "10 2 5 5 10");
    EXPECT_EQ(Design("Cruiser", "alpha"), "10 2 5 5 10");
}

TEST_F(ShipDesignTest, CancelKeepsTheModelAndNoDesignIsMadeWithoutARace)
{
    Edit([&](QDialog& d) {
        TypeInto(Find<QLineEdit>(d, "drive"), "99");
        QTest::mouseClick(Find<QPushButton>(d, "cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(Design("Cruiser", "alpha"), "10 2 5 5 10");

    CBattle empty(random);
    // Queued directly because Edit opens the editor on the fixture's battle, not on this empty
    // one.
    modals.Answer([&](QDialog& d) {
        EXPECT_EQ(Find<QComboBox>(d, "race")->count(), 0);
        EXPECT_EQ(DesignLabels(d), "0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000");
        TypeInto(DesignName(d), "Orphan");
        modals.AnswerBox(QMessageBox::Ok);
        ClickOk(d);
        EXPECT_TRUE(d.isVisible());
    });
    EditShipDesign(empty, nullptr);
    EXPECT_EQ(modals.Texts(),
              "The battle has no race to own the design. Add a race with Forces > Races first.");
    EXPECT_TRUE(empty.ShipTypes().empty());
}

// The editor's empty mass adds the shields before the cargo: at 10^15, where a sum
// rounds to eighths, cargo first would show 1000000000000000.125.
TEST_F(ShipDesignTest, TheEmptyMassAddsTheShieldsBeforeTheCargo)
{
    battle.AddShipType({"Atlas", "alpha", 0, 1, 0.0625, 1e15, 0.0625});
    // Makes sure that the figures tell the orders apart. Near 1e15 doubles lie 0.125 apart, so
    // 0.0625 added to the shields is half a step and rounds away, twice over. Added to each other
    // first, the two make 0.125, which survives.
    ASSERT_NE(DesignMass(0.0625, 1e15, 0.0625, 0, MassOrder::ShieldsFirst),
              DesignMass(0.0625, 1e15, 0.0625, 0, MassOrder::CargoFirst));
    Edit([&](QDialog& d) {
        EXPECT_EQ(DesignName(d)->text(), "Atlas");
        EXPECT_EQ(DesignLabels(d).split(' ').first(), "1000000000000000.000");
        d.reject();
    });
}

} // namespace
