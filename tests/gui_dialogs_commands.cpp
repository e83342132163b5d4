// The editing dialogs opened from their menu commands on the example battle in the
// main window, and what the panes show after each command.
#include <QAccessible>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "dialogs/groupdlg.h"
#include "dialogs/relationsdlg.h"
#include "dialogs/shipdesigndlg.h"
#include "results/figures.h"
#include "tests/dialogtest.h"
#include "tests/guitest.h"

namespace {

using guitest::Record;
using Row = std::vector<std::string>;

// The fixture for commands run against the example battle's two panes. A test queues its answer to
// a dialog first, then triggers the command. The checks made while the dialog is open live in the
// answer, and the checks after Run see what the command left behind. The panes are read by
// recording what they draw, and the number of redraws is counted by a spy on the document.
class ForcesCommands : public guitest::PanesTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the spy needs the document it provides. Signals sent
        // before the spy exists are not counted, so a test starts at zero redraws.
        PanesTest::SetUp();
        redraws = std::make_unique<QSignalSpy>(document, &CSkirmaDoc::viewsUpdated);
    }

    // Chooses the menu item of the action; act plays the player's part in the dialog it opens.
    void Run(const char* action, std::function<void(QDialog&)> act)
    {
        // The answer is queued before the trigger because the dialog is modal and has to be
        // answered while the command is still running. Answers may therefore capture the test's
        // locals by reference.
        modals.Answer(std::move(act));
        guitest::Trigger(Main(), action);
    }

    // Records the pane anew at each call, so a row kept in a variable is a snapshot from before a
    // command, to compare with later. A row without text comes back empty.
    Row ForcesRow(int row) { return Record(*forces).RowTexts(row); }
    Row ResultsRow(int row) { return Record(*results).RowTexts(row); }
    // Counted since SetUp and not reset between commands, so tests with several steps expect
    // running totals.
    int Redraws() const { return redraws->count(); }

    std::unique_ptr<QSignalSpy> redraws;
};

TEST_F(ForcesCommands, GroupsNewAddsAGroupThatBothPanesShow)
{
    Run("groupsNew", [&](QDialog& d) {
        EXPECT_NE(qobject_cast<CGroupDlg*>(&d), nullptr);
        auto* race = Find<QComboBox>(d, "race");
        EXPECT_TRUE(race->isEnabled());
        EXPECT_EQ(Entries(*race), QStringList({"Quelt", "Xan", "Zorg"}));
        EXPECT_EQ(race->currentText(), "Quelt");
        EXPECT_EQ(Entries(*Find<QComboBox>(d, "shipType")), QStringList({"Lancer", "Scout", "Warden"}));
        EXPECT_EQ(Find<QComboBox>(d, "shipType")->currentText(), "Lancer");
        // A new group starts with 0 ships and techs of 1, so the attack label below is the
        // design's own 5.000. Typing weapon tech 2 doubles it to 10.000 before OK is pressed.
        EXPECT_EQ(GroupFields(d), "0 1. 1. 1. 1. 0.");
        EXPECT_EQ(GroupLabels(d), "6.00 1 5.00 4.00 0.00 5.000 5.040 0.000");
        EXPECT_EQ(CutLabels(d), QStringList());
        TypeInto(Find<QLineEdit>(d, "ships"), "7");
        TypeInto(Find<QLineEdit>(d, "weaponTech"), "2");
        EXPECT_EQ(Text(d, "attack"), "10.000");
        ClickOk(d);
    });
    EXPECT_EQ(Redraws(), 1);
    EXPECT_EQ(ForcesRow(14), (Row{"8", "Scout", "0 x", "0.00", "0.00", "-", "0.00", "8"}));
    // The new group goes below Quelt's last one, in row 14. Quelt's totals without it are 15 ships
    // and 132.50; 7 Lancers at 15 each add 105, which gives the 22 and 237.50 checked next.
    EXPECT_EQ(ForcesRow(15), (Row{"7", "Lancer", "1 x", "10.00", "5.04", "-", "0.00", "7"}));
    EXPECT_EQ(ResultsRow(3), (Row{"Quelt", "0", "22", "237.50"}));
    EXPECT_TRUE(modals.seen.empty());
}

TEST_F(ForcesCommands, GroupsEditChangesTheSelectedGroup)
{
    ClickRow(8); // Xan's Bastion
    // Selecting a row already redraws the panes once, so the edit that follows brings the total to
    // 2.
    ASSERT_EQ(Redraws(), 1);
    Run("groupsEdit", [&](QDialog& d) {
        auto* race = Find<QComboBox>(d, "race");
        // The race of an existing group is fixed while it is edited; the copy button is what
        // unlocks the box.
        EXPECT_FALSE(race->isEnabled());
        EXPECT_EQ(race->currentText(), "Xan");
        EXPECT_EQ(Entries(*Find<QComboBox>(d, "shipType")), QStringList({"Bastion", "Freighter", "Raider"}));
        EXPECT_EQ(Find<QComboBox>(d, "shipType")->currentText(), "Bastion");
        EXPECT_EQ(GroupFields(d), "2 1.2 1.3 1.5 1. 0.");
        EXPECT_EQ(GroupLabels(d), "10.00 1 8.00 20.00 0.00 10.400 27.727 0.000");
        TypeInto(Find<QLineEdit>(d, "ships"), "3");
        auto* shieldTech = Find<QLineEdit>(d, "shieldTech");
        TypeInto(shieldTech, "3");
        QTest::keyClick(shieldTech, Qt::Key_Return);
    });
    EXPECT_EQ(Redraws(), 2);
    // Shield tech going from 1.5 to 3 doubles the defence from 27.727 to 55.45, while the attack
    // stays at 10.40. The third Bastion adds 38 to Xan's 265.00, making 303.00.
    EXPECT_EQ(ForcesRow(8), (Row{"3", "Bastion", "1 x", "10.40", "55.45", "-", "0.00", "3"}));
    EXPECT_EQ(ResultsRow(2), (Row{"Xan", "0", "20", "303.00"}));
}

// The group editor's OK without a change keeps every figure and the file; other ships
// restart that group's figures, which then describe the battles it fought since.
TEST_F(ForcesCommands, EditsKeepEveryFigureTrue)
{
    // Saves under a new name in the test's folder and returns the file's bytes, so that two states
    // of the battle can be compared whole. The file dialog's answer is queued before the command
    // that opens it.
    const auto saved = [&](const QString& name) {
        const QString path = config.filePath(name);
        modals.AnswerFileDialog(path);
        guitest::Trigger(Main(), "fileSaveAs");
        return guitest::Bytes(path);
    };
    Fight("2000");
    ASSERT_TRUE(WaitForTheBatch());
    const QByteArray before = saved("before.txt");
    // The selection made here serves both edits below; the second one opens the same group without
    // another click.
    ClickRow(1); // Zorg's Fighters
    Run("groupsEdit", [](QDialog& d) { ClickOk(d); });
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(saved("after.txt"), before);

    Run("groupsEdit", [](QDialog& d) {
        TypeInto(Find<QLineEdit>(d, "ships"), "25");
        ClickOk(d);
    });
    EXPECT_TRUE(document->IsModified());
    const CBattle& battle = document->battle;
    // The restart shows at once, before another battle is fought: the group counts as not having
    // fought, although the battle still holds its 2000.
    EXPECT_FALSE(BattleFigures(battle).races[0].groups[0].fought);
    Fight("100");
    ASSERT_TRUE(WaitForTheBatch());
    const CBattleFigures figures = BattleFigures(battle);
    const CGroupFigures& fighters = figures.races[0].groups[0];
    // The two counts now differ: 2000 + 100 battles in all, but only the last 100 for the edited
    // group. Its average, smallest and largest must come from those 100 alone, and none can exceed
    // its 25 ships.
    EXPECT_EQ(figures.battles, 2100);
    EXPECT_EQ(fighters.battles, 100);
    EXPECT_EQ(fighters.shipsLeft.Total(), 100);
    EXPECT_DOUBLE_EQ(fighters.average, fighters.shipsLeft.Mean());
    EXPECT_EQ(fighters.minLeft, fighters.shipsLeft.Smallest());
    EXPECT_EQ(fighters.maxLeft, fighters.shipsLeft.Largest());
    EXPECT_LE(fighters.maxLeft, 25);
    EXPECT_EQ(figures.races[0].groups[1].battles, 2100) << "the other groups keep theirs";
}

TEST_F(ForcesCommands, ADoubleClickEditsAndCopyAddsTheGroupToAnotherRace)
{
    const Row raider = ForcesRow(7);
    // Queued directly instead of through Run, since the double click further down opens the
    // dialog, not a menu command.
    modals.Answer([&](QDialog& d) {
        auto* race = Find<QComboBox>(d, "race");
        EXPECT_EQ(race->currentText(), "Xan");
        EXPECT_FALSE(race->isEnabled());
        EXPECT_EQ(Find<QComboBox>(d, "shipType")->currentText(), "Raider");
        EXPECT_EQ(GroupFields(d), "12 1.8 1.5 1.3 1. 0.");
        QTest::mouseClick(Find<QPushButton>(d, "copy"), Qt::LeftButton);
        EXPECT_TRUE(race->isEnabled());
        Choose(race, "Zorg");
        // Choosing another race refills the ship types with that race's own but leaves the typed
        // numbers alone. Zorg has no Raider and no type is picked here, so the copy becomes a
        // Cruiser, the first in the list.
        EXPECT_EQ(Entries(*Find<QComboBox>(d, "shipType")),
                  QStringList({"Cruiser", "Drone", "Fighter", "Hauler"}));
        EXPECT_EQ(GroupFields(d), "12 1.8 1.5 1.3 1. 0.");
        QTest::keyClick(&d, Qt::Key_Return);
    });
    // A double click on Xan's Raider: its first click selects the group, the second edits it.
    ClickRow(7);
    ClickRow(7, true);
    // Index 0 is Zorg: the battle keeps its races in its own order, unlike the sorted race box.
    // The fifth group takes row 5, which moves the blank row, Xan's heading and the Raider down by
    // one.
    EXPECT_EQ(document->battle.Races().races[0]->groupCount, 5);
    EXPECT_EQ(ForcesRow(5), (Row{"12", "Cruiser", "3 x", "6.00", "14.82", "-", "0.00", "12"}));
    EXPECT_TRUE(ForcesRow(6).empty());
    EXPECT_EQ(ForcesRow(7), Row{"Xan Groups"});
    EXPECT_EQ(ForcesRow(8), raider);
    EXPECT_EQ(ResultsRow(1), (Row{"Zorg", "0", "49", "691.00"}));
}

TEST_F(ForcesCommands, AFieldErrorThenCancelLeavesThePanes)
{
    const CRecordingCanvas before = Record(*forces);
    Run("groupsNew", [&](QDialog& d) {
        auto* weaponTech = Find<QLineEdit>(d, "weaponTech");
        // The box's answer must be waiting before the field is emptied, because the warning comes
        // up during that input, not at OK.
        modals.AnswerBox(QMessageBox::Ok);
        TypeInto(weaponTech, "");
        EXPECT_EQ(modals.Texts(), "Please enter a number.");
        EXPECT_EQ(modals.seen.front().icon, QMessageBox::Warning);
        EXPECT_TRUE(HasFocusSoon(weaponTech));
        QTest::keyClick(weaponTech, Qt::Key_Escape);
    });
    EXPECT_EQ(Redraws(), 0);
    EXPECT_EQ(Record(*forces).texts, before.texts);
}

TEST_F(ForcesCommands, ShipsStoresTheDesignAndThePanesShowItAtOnce)
{
    Run("ships", [&](QDialog& d) {
        EXPECT_NE(qobject_cast<CShipDesignDlg*>(&d), nullptr);
        EXPECT_EQ(Entries(*Find<QComboBox>(d, "race")), QStringList({"Quelt", "Xan", "Zorg"}));
        EXPECT_EQ(Find<QComboBox>(d, "race")->currentText(), "Quelt");
        EXPECT_EQ(Find<QComboBox>(d, "shipType")->currentText(), "Lancer");
        EXPECT_EQ(CutLabels(d), QStringList());
        // A name that is not in the list makes a new design for the race shown, Quelt, instead of
        // changing the Lancer.
        TypeInto(Find<QComboBox>(d, "shipType")->lineEdit(), "Frigate");
        const std::pair<const char*, const char*> values[] = {
            {"drive", "10"}, {"attacks", "2"}, {"weapons", "5"}, {"shields", "5"}, {"cargo", "10"}};
        for (const auto& [field, value] : values)
            TypeInto(Find<QLineEdit>(d, field), value);
        EXPECT_EQ(DesignLabels(d), "32.500 52.500 6.154 3.810 4.868 4.149 5.000 20.000");
        ClickOk(d);
    });
    const CShipType* frigate = document->battle.FindShipType("Frigate", "Quelt");
    ASSERT_NE(frigate, nullptr);
    EXPECT_EQ(frigate->drive, 10);
    EXPECT_EQ(frigate->attacks, 2);
    EXPECT_EQ(frigate->cargo, 10);

    // A design that groups use changes their attack, not the defence they were given.
    Row lancer = ForcesRow(12);
    Run("ships", [&](QDialog& d) {
        Choose(Find<QComboBox>(d, "shipType"), "Lancer");
        TypeInto(Find<QLineEdit>(d, "weapons"), "6");
        ClickOk(d);
    });
    EXPECT_EQ(Redraws(), 2) << "each changed design redraws the panes";
    EXPECT_TRUE(document->IsModified());
    // Only the attack cell may differ: weapons 6 at the group's tech of 2 give 12.00. The defence
    // cell stays as recorded, even though the design has changed.
    lancer[3] = "12.00";
    EXPECT_EQ(ForcesRow(12), lancer);
}

TEST_F(ForcesCommands, RacesSavesOneSideAndCancelKeepsWhatWasSaved)
{
    // This answers the question that comes up inside the dialog, when another race is chosen while
    // Quelt's change is still unsaved.
    modals.AnswerBox(QMessageBox::Yes);
    Run("races", [&](QDialog& d) {
        EXPECT_NE(qobject_cast<CRelationsDlg*>(&d), nullptr);
        auto* race = Find<QComboBox>(d, "race");
        EXPECT_EQ(Entries(*race), QStringList({"Quelt", "Xan", "Zorg"}));
        EXPECT_EQ(Entries(*Find<QListWidget>(d, "atPeace")), QStringList({"Zorg"}));
        EXPECT_EQ(Entries(*Find<QListWidget>(d, "atWar")), QStringList({"Xan"}));
        EXPECT_FALSE(Find<QPushButton>(d, "war")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(d, "peace")->isEnabled());
        EXPECT_EQ(CutLabels(d), QStringList());

        QListWidget* atWar = Find<QListWidget>(d, "atWar");
        // The click goes to the viewport, which receives a list's mouse events and whose
        // coordinates visualItemRect uses. Both move buttons are disabled until an entry is
        // selected.
        QTest::mouseClick(atWar->viewport(), Qt::LeftButton, {},
                          atWar->visualItemRect(atWar->item(0)).center());
        QTest::mouseClick(Find<QPushButton>(d, "peace"), Qt::LeftButton);
        Choose(race, "Xan");
        EXPECT_EQ(modals.Texts(), "Save changes to relations?");
        // Xan's own side is untouched: still at war with both.
        EXPECT_EQ(Entries(*Find<QListWidget>(d, "atPeace")), QStringList());
        EXPECT_EQ(Entries(*Find<QListWidget>(d, "atWar")), QStringList({"Quelt", "Zorg"}));
        QTest::mouseClick(Find<QPushButton>(d, "cancel"), Qt::LeftButton);
    });
    // Cancel does not take back the side saved on the way, so there is one redraw. Relations are
    // kept per direction: Quelt is at peace with Xan while Xan is still at war with Quelt.
    EXPECT_EQ(Redraws(), 1);
    CBattle& battle = document->battle;
    EXPECT_EQ(battle.AtWar(*battle.FindRace("Quelt"), *battle.FindRace("Xan")), 0);
    EXPECT_EQ(battle.AtWar(*battle.FindRace("Xan"), *battle.FindRace("Quelt")), 1);
}

TEST_F(ForcesCommands, RacesAddAndDeleteChangeWhatThePanesShow)
{
    Run("races", [&](QDialog& d) {
        // Queued from within the outer answer, since the name dialog opens on top of this one when
        // Add is clicked.
        modals.Answer([](QDialog& nameDialog) {
            auto* name = Find<QLineEdit>(nameDialog, "raceName");
            QTest::keyClicks(name, "Vorl");
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(Find<QPushButton>(d, "add"), Qt::LeftButton);
        auto* race = Find<QComboBox>(d, "race");
        EXPECT_EQ(Entries(*race), QStringList({"Quelt", "Vorl", "Xan", "Zorg"}));
        EXPECT_EQ(race->currentText(), "Quelt");
        // A race just added starts at war with Quelt, and the box stays on the race chosen before.
        EXPECT_EQ(Entries(*Find<QListWidget>(d, "atWar")), QStringList({"Vorl", "Xan"}));
        Choose(race, "Xan");
        QTest::mouseClick(Find<QPushButton>(d, "delete"), Qt::LeftButton);
        EXPECT_EQ(Entries(*race), QStringList({"Quelt", "Vorl", "Zorg"}));
        EXPECT_EQ(Entries(*Find<QListWidget>(d, "atPeace")), QStringList({"Zorg"}));
        EXPECT_EQ(Entries(*Find<QListWidget>(d, "atWar")), QStringList({"Vorl"}));
        ClickOk(d);
    });
    EXPECT_TRUE(modals.seen.empty());
    // Adding, deleting and confirming in one visit to the dialog make a single redraw.
    EXPECT_EQ(Redraws(), 1);
    // Xan's groups are gone; Vorl brings none.
    EXPECT_EQ(ForcesRow(5), Row{});
    EXPECT_EQ(ForcesRow(6), Row{"Quelt Groups"});
    EXPECT_EQ(ForcesRow(11), Row{"Vorl Groups"});
    // Three race headings, plus 8 cells for each of the 7 groups left: Zorg's 4 and Quelt's 3.
    EXPECT_EQ(Record(*forces).texts.size(), 3u + 7 * 8);
    EXPECT_EQ(ResultsRow(2), (Row{"Quelt", "0", "15", "132.50"}));
    EXPECT_EQ(ResultsRow(3), (Row{"Vorl", "0", "0", "0.00"}));
    EXPECT_EQ(ResultsRow(4), Row{});
    CBattle& battle = document->battle;
    // Removing Xan moves Quelt up one place, so races are looked up by name again, and the peace
    // between Zorg and Quelt must have survived the move.
    EXPECT_EQ(battle.AtWar(*battle.FindRace("Zorg"), *battle.FindRace("Quelt")), 0);
    EXPECT_EQ(battle.AtWar(*battle.FindRace("Quelt"), *battle.FindRace("Vorl")), 1);
}

TEST_F(ForcesCommands, ARaceAddedAndDeletedLeavesEveryGroupItsDesign)
{
    // Races: Add Vorn, choose it, Delete, OK.
    Run("races", [&](QDialog& d) {
        modals.Answer([](QDialog& nameDialog) {
            QTest::keyClicks(Find<QLineEdit>(nameDialog, "raceName"), "Vorn");
            ClickOk(nameDialog);
        });
        QTest::mouseClick(Find<QPushButton>(d, "add"), Qt::LeftButton);
        Choose(Find<QComboBox>(d, "race"), "Vorn");
        QTest::mouseClick(Find<QPushButton>(d, "delete"), Qt::LeftButton);
        ClickOk(d);
    });
    // Zorg's Fighters, opened and confirmed, keep their design.
    const Row fighters = ForcesRow(1);
    ClickRow(1);
    Run("groupsEdit", [&](QDialog& d) {
        EXPECT_EQ(Find<QComboBox>(d, "shipType")->currentText(), "Fighter");
        EXPECT_EQ(GroupLabels(d), "2.50 1 1.20 1.00 0.00 1.440 1.855 0.000");
        ClickOk(d);
    });
    EXPECT_TRUE(modals.seen.empty()) << modals.Texts().toStdString();
    EXPECT_EQ(ForcesRow(1), fighters);
    Run("ships", [&](QDialog& d) {
        Choose(Find<QComboBox>(d, "race"), "Zorg");
        Choose(Find<QComboBox>(d, "shipType"), "Fighter");
        EXPECT_EQ(DesignFields(d), "2.5 1 1.2 1. 0. 1. 1. 1. 1.");
    });
}

// Every dialog of the Forces and Battle menus stands on Qt's layouts, and each of its
// controls has a name that assistive technology reads: its label's, without the
// mnemonic, or its own text.
TEST_F(ForcesCommands, EveryDialogIsLaidOutAndNamesItsControls)
{
    for (const char* action : {"groupsNew", "ships", "races", "fight", "sweep"}) {
        Run(action, [action](QDialog& d) {
            EXPECT_NE(d.layout(), nullptr) << action;
            EXPECT_EQ(CutLabels(d), QStringList()) << action;
            for (QWidget* control : d.findChildren<QWidget*>()) {
                // Skips what the keyboard cannot reach, what is hidden within the dialog, and
                // widgets without an object name, which the failure message would need to identify
                // them.
                if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(&d) ||
                    control->objectName().isEmpty())
                    continue;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                ASSERT_NE(accessible, nullptr);
                EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                    << action << ": " << control->objectName().toStdString();
            }
            // Leaving by reject keeps the battle unchanged for the next dialog in the loop, and
            // fight starts no batch.
            d.reject();
        });
    }
}

} // namespace
