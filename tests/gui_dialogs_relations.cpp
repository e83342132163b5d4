// The race relations and race-name dialogs on a battle built through the model,
// driven as a player does.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/battlecommands.h"
#include "battle/battle.h"
#include "battle/groupselection.h"
#include "random/battlerandom.h"
#include "tests/dialogtest.h"
#include "tests/recordingsink.h"

namespace {

// A test queues the player's part through Edit, EditRaces runs the dialog with it, and AtWar reads
// the outcome from the model. Relations are one-sided: a race's atWar[other] tells how it stands
// toward the other, which may differ the other way round, so the order of a pair matters. Races
// start at war with one another, and SetUp makes b's side toward A the one exception. The indexes
// a, b and c hold until a race is deleted.
class RelationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = *battle.AddRace("A", sink);
        b = *battle.AddRace("b", sink);
        c = *battle.AddRace("C", sink);
        // A is at war with b, but b is at peace with A.
        battle.SetAtWar(b, a, false);
        battle.AddShipType({"Scout", "b", 1, 1, 1, 1, 0});
        battle.CreateGroup(b, {3, "Scout", 1, 1, 1, 1, std::nullopt, 0}, sink);
        // The selection names the race b and its group 0, so that deleting b has something to
        // clear.
        selection = {b, 0};
    }

    bool AtWar(int race, int other) { return battle.Races().races[race]->atWar[other]; }

    // Runs the Races command's dialog; act plays the player's part.
    void Edit(std::function<void(QDialog&)> act)
    {
        // Queued before EditRaces, which returns only after the dialog has closed.
        modals.Answer(std::move(act));
        EditRaces(battle, selection, sink, nullptr);
    }

    // Types the name into the race-name dialog that Add opens and ends it with OK.
    void AddRace(const QDialog& d, const QString& name);

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
    CGroupSelection selection;
    ModalAnswers modals;
    int a = -1;
    int b = -1;
    int c = -1;
};

// The race shown, the At Peace and the At War list: "A: | b C".
QString Shown(const QDialog& d)
{
    // An empty list leaves its separators in place, so a race at peace with nobody reads "A:  | b
    // C", with two spaces, and a battle without races reads ":  | ".
    return Find<QComboBox>(d, "race")->currentText() + ": " +
           Entries(*Find<QListWidget>(d, "atPeace")).join(' ') + " | " +
           Entries(*Find<QListWidget>(d, "atWar")).join(' ');
}

void Click(const QDialog& d, const char* button)
{
    QTest::mouseClick(Find<QPushButton>(d, button), Qt::LeftButton);
}

// Selects an entry of a list with the mouse.
void Select(const QDialog& d, const char* listName, const QString& entry)
{
    auto* list = Find<QListWidget>(d, listName);
    const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
    // This guards front() below against an empty result. It returns from Select alone, so the
    // calling script goes on without a selection.
    ASSERT_EQ(found.size(), 1) << entry.toStdString();
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

bool Enabled(const QDialog& d, const char* button)
{
    return Find<QPushButton>(d, button)->isEnabled();
}

void RelationsTest::AddRace(const QDialog& d, const QString& name)
{
    // The answer has to be waiting before Click, which does not return until the name dialog is
    // closed. The field must come up empty and focused, as the name is typed straight into it.
    modals.Answer([name](QDialog& nameDialog) {
        EXPECT_EQ(nameDialog.windowTitle(), "Add Race");
        auto* field = Find<QLineEdit>(nameDialog, "raceName");
        EXPECT_EQ(field->text(), "");
        EXPECT_TRUE(HasFocusSoon(field));
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    });
    Click(d, "add");
}

TEST_F(RelationsTest, EachRaceShowsItsOwnRelations)
{
    Edit([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Race Relations");
        EXPECT_EQ(Entries(*Find<QComboBox>(d, "race")), QStringList({"A", "b", "C"}));
        EXPECT_EQ(Shown(d), "A:  | b C");
        EXPECT_EQ(CutLabels(d), QStringList());
        // Each button needs a selected entry in the list it moves from, and a freshly shown race
        // has none.
        EXPECT_FALSE(Enabled(d, "war"));
        EXPECT_FALSE(Enabled(d, "peace"));
        auto* race = Find<QComboBox>(d, "race");
        // The two move buttons are disabled here and so drop out of the Tab order. The walk comes
        // round to the race after seven stops.
        EXPECT_EQ(KeyboardOrder(*race, 10), QStringList({"race", "atPeace", "atWar", "add", "delete", "ok",
                                                         "cancel", "race", "atPeace", "atWar"}));
        race->setFocus();
        QTest::keyClick(race, Qt::Key_Down);
        EXPECT_EQ(Shown(d), "b: A | C");
        Choose(race, "C");
        EXPECT_EQ(Shown(d), "C:  | A b");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    // Nothing was moved, so going through the races and leaving with Escape must not ask about
    // saving.
    EXPECT_TRUE(modals.seen.empty());
}

TEST_F(RelationsTest, MoveButtonsFollowTheirOwnList)
{
    Edit([&](QDialog& d) {
        Select(d, "atWar", "C");
        EXPECT_TRUE(Enabled(d, "peace"));
        EXPECT_FALSE(Enabled(d, "war"));
        Click(d, "peace");
        EXPECT_EQ(Shown(d), "A: C | b");
        // The moved entry leaves without passing its selection on to the remaining b. A second
        // click on the button therefore cannot move another race by accident.
        EXPECT_TRUE(Find<QListWidget>(d, "atWar")->selectedItems().isEmpty());
        EXPECT_FALSE(Enabled(d, "peace"));

        Select(d, "atWar", "b");
        Select(d, "atPeace", "C");
        EXPECT_TRUE(Enabled(d, "war"));
        EXPECT_TRUE(Enabled(d, "peace"));
        Click(d, "war");
        EXPECT_EQ(Shown(d), "A:  | b C");
        EXPECT_FALSE(Enabled(d, "war"));
        EXPECT_TRUE(Find<QListWidget>(d, "atPeace")->selectedItems().isEmpty());
        // The other list and its button keep their state.
        EXPECT_TRUE(Enabled(d, "peace"));
        EXPECT_EQ(Find<QListWidget>(d, "atWar")->selectedItems().front()->text(), "b");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
}

TEST_F(RelationsTest, TheKeyboardAloneMovesARace)
{
    Edit([&](QDialog& d) {
        QWidget* at = Find<QComboBox>(d, "race");
        at->setFocus();
        for (int tabs = 0; tabs < 2; ++tabs) { // the empty At Peace list, then At War
            // The key goes to the widget that has the focus, which is then looked up again, since
            // Tab has moved it.
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
        }
        EXPECT_EQ(at->objectName(), "atWar");
        QTest::keyClick(at, Qt::Key_Space); // selects the entry the list came to

        EXPECT_EQ(Find<QListWidget>(d, "atWar")->selectedItems().front()->text(), "b");
        // Selecting b has enabled the peace button, which comes just before the At War list in the
        // Tab order, so one step back reaches it. On the way forward it was still disabled and
        // skipped.
        QTest::keyClick(at, Qt::Key_Tab, Qt::ShiftModifier);
        at = QApplication::focusWidget();
        EXPECT_EQ(at->objectName(), "peace");
        QTest::keyClick(at, Qt::Key_Space);
        EXPECT_EQ(Shown(d), "A: b | C");
        // The move cleared the selection and with it disabled the button just pressed, so Return
        // is sent to whichever widget holds the focus now. It must still end the dialog as OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(AtWar(a, b), 0);
}

TEST_F(RelationsTest, OkSavesOnlyTheShownRacesSide)
{
    Edit([&](QDialog& d) {
        Select(d, "atWar", "b");
        Click(d, "peace");
        Click(d, "ok");
    });
    // The six directed pairs are checked. A toward b alone has changed; b toward A was already at
    // peace from SetUp, and no move is mirrored to the other side.
    EXPECT_EQ(AtWar(a, b), 0);
    EXPECT_EQ(AtWar(a, c), 1);
    EXPECT_EQ(AtWar(b, a), 0);
    EXPECT_EQ(AtWar(b, c), 1);
    EXPECT_EQ(AtWar(c, a), 1);
    EXPECT_EQ(AtWar(c, b), 1);
}

TEST_F(RelationsTest, AMoveAndBackIsNoChange)
{
    Edit([&](QDialog& d) {
        Select(d, "atWar", "b");
        Click(d, "peace");
        Select(d, "atPeace", "b");
        Click(d, "war");
        // Changing the race would ask about unsaved moves. No answer is queued and no box is seen,
        // so what counts is whether the lists differ from the model, not whether something was
        // moved.
        Choose(Find<QComboBox>(d, "race"), "C");
        EXPECT_EQ(Shown(d), "C:  | A b");
        Click(d, "ok");
    });
    EXPECT_TRUE(modals.seen.empty());
    EXPECT_EQ(AtWar(a, b), 1);
}

TEST_F(RelationsTest, ChoosingAnotherRaceAsksToSaveTheMoves)
{
    // The answers are used in the order queued: No for the moves made on A, Yes for those made on
    // C.
    modals.AnswerBox(QMessageBox::No);
    modals.AnswerBox(QMessageBox::Yes);
    Edit([&](QDialog& d) {
        auto* race = Find<QComboBox>(d, "race");
        Select(d, "atWar", "b");
        Click(d, "peace");
        Choose(race, "C");
        ASSERT_EQ(modals.seen.size(), 1u);
        EXPECT_EQ(Shown(d), "C:  | A b");

        Select(d, "atWar", "A");
        Click(d, "peace");
        Choose(race, "A");
        ASSERT_EQ(modals.seen.size(), 2u);
        // A's own side was dropped by the No, and saving C's peace toward A does not touch it, so
        // both races are back at war here.
        EXPECT_EQ(Shown(d), "A:  | b C");

        // Cancel drops what is on the lists, not what was saved before.
        Select(d, "atWar", "C");
        Click(d, "peace");
        // Cancel asks nothing: the count of boxes is still two after the dialog has closed.
        Click(d, "cancel");
    });
    const SeenBox& question = modals.seen.front();
    EXPECT_EQ(question.text, "Save changes to relations?");
    EXPECT_EQ(question.title, "Orvane Battle Simulator");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(AtWar(a, b), 1); // No drops the move
    EXPECT_EQ(AtWar(c, a), 0); // Yes stores it for the race it was made for
    EXPECT_EQ(AtWar(a, c), 1);
    EXPECT_EQ(modals.seen.size(), 2u);
}

TEST_F(RelationsTest, AddRefillsTheListAndOffersUnsavedMoves)
{
    modals.AnswerBox(QMessageBox::Yes);
    Edit([&](QDialog& d) {
        Choose(Find<QComboBox>(d, "race"), "C");
        Select(d, "atWar", "b");
        Click(d, "peace");
        AddRace(d, "aardvark");
        EXPECT_EQ(modals.Texts(), "Save changes to relations?");
        // The names are sorted without regard to case, which puts aardvark between A and b,
        // although the model appends it at index 3.
        EXPECT_EQ(Entries(*Find<QComboBox>(d, "race")), QStringList({"A", "aardvark", "b", "C"}));
        EXPECT_EQ(Shown(d), "A:  | aardvark b C");

        // A name already there adds nothing, yet the first race is shown again.
        Choose(Find<QComboBox>(d, "race"), "b");
        AddRace(d, "b");
        EXPECT_EQ(Shown(d), "A:  | aardvark b C");
        Click(d, "cancel");
    });
    // The saved peace outlives the Cancel, as does the added race: both were stored in the battle
    // while the dialog was open.
    EXPECT_EQ(AtWar(c, b), 0);
    ASSERT_EQ(battle.Races().raceCount, 4);
    const int added = *battle.FindRace("aardvark");
    EXPECT_EQ(added, 3);
    // The loop runs over the slots up to MAX_RACE, not just the four races in use, so the new race
    // is also at war with slots that no race fills yet.
    for (int j = 0; j < MAX_RACE; ++j)
        EXPECT_EQ(AtWar(added, j), j == added ? 0 : 1) << j;
    // Adding the name b a second time must not replace the race: its group is still there.
    EXPECT_EQ(battle.Races().races[b]->groupCount, 1);
}

// A race name must come back from a battle file: one word, not empty, at most 20
// characters. A refused name keeps the dialog open with the name selected.
TEST_F(RelationsTest, RaceNamesAreOneWordOfAtMostTwentyCharacters)
{
    // Exactly at the limit, so it must be accepted, while the same name with one more character is
    // the first to be refused.
    const QString twenty(20, 'n');
    const QString oneWord = "Please enter a name of one word, without spaces, tabs, \"[\", \",\" or \"]\": a "
                            "battle file splits names at them.";
    const struct Refused {
        QString name, message;
    } refused[] = {{twenty + "x", "Please enter no more than 20 characters."},
                   {"", "Please enter a name."},
                   {"Red Star", oneWord},
                   {"Red,Star", oneWord}};
    Edit([&](QDialog& d) {
        modals.Answer([&](QDialog& nameDialog) {
            auto* field = Find<QLineEdit>(nameDialog, "raceName");
            for (const Refused& r : refused) {
                // Texts joins the boxes seen so far, so the list is emptied to leave this round's
                // message alone in it.
                modals.seen.clear();
                field->clear();
                QTest::keyClicks(field, r.name);
                modals.AnswerBox(QMessageBox::Ok);
                Click(nameDialog, "ok");
                EXPECT_TRUE(nameDialog.isVisible()) << r.name.toStdString();
                EXPECT_EQ(modals.Texts(), r.message);
                EXPECT_TRUE(HasFocusSoon(field));
                // For the name of 21 characters this also shows that the field itself cuts nothing
                // off; the length is checked on OK.
                EXPECT_EQ(field->selectedText(), r.name);
            }
            field->clear();
            QTest::keyClicks(field, twenty);
            Click(nameDialog, "ok");
        });
        Click(d, "add");
        // Cancel in the name dialog adds nothing.
        modals.Answer([](QDialog& nameDialog) {
            QTest::keyClicks(Find<QLineEdit>(nameDialog, "raceName"), "Dropped");
            QTest::keyClick(&nameDialog, Qt::Key_Escape);
        });
        Click(d, "add");
        Click(d, "ok");
    });
    // A, b and C hold the indexes 0 to 2, so 3 means that the refused attempts left no race
    // behind.
    EXPECT_EQ(battle.FindRace(twenty.toStdString()), 3);
    EXPECT_EQ(battle.FindRace("Dropped"), std::nullopt);
    EXPECT_EQ(battle.Races().raceCount, 4);
}

TEST_F(RelationsTest, DeleteRemovesTheShownRaceAtOnce)
{
    Edit([&](QDialog& d) {
        Choose(Find<QComboBox>(d, "race"), "b");
        Select(d, "atWar", "C");
        Click(d, "peace"); // dropped with the race, without a question
        // Delete acts on the battle at once, so the Cancel below does not bring the race back.
        Click(d, "delete");
        EXPECT_EQ(Entries(*Find<QComboBox>(d, "race")), QStringList({"A", "C"}));
        EXPECT_EQ(Shown(d), "A:  | C");
        Click(d, "cancel");
    });
    EXPECT_TRUE(modals.seen.empty());
    EXPECT_EQ(battle.FindRace("b"), std::nullopt);
    EXPECT_EQ(battle.Races().raceCount, 2);
    EXPECT_EQ(battle.FindShipType("Scout", "b"), nullptr);
    // The selection pointed at a group of the deleted race. Left as it was, index 1 would now mean
    // C.
    EXPECT_EQ(selection.race, -1);
    EXPECT_EQ(selection.group, -1);
    // Removing b shifts C from index 2 to 1, so the fixture's b and c no longer fit and plain
    // numbers are used.
    EXPECT_EQ(AtWar(0, 1), 1); // A toward C, moved down into b's place
}

TEST_F(RelationsTest, NoRaceBeyondTheLimitAndNothingToDoWithoutRaces)
{
    // Three races exist already, so this adds 17, R3 to R19, and fills the battle to its 20.
    for (int i = battle.Races().raceCount; i < MAX_RACE; ++i)
        battle.AddRace("R" + std::to_string(i), sink);
    modals.AnswerBox(QMessageBox::Ok);
    Edit([&](QDialog& d) {
        Click(d, "add"); // no name dialog opens
        Click(d, "ok");
    });
    EXPECT_EQ(modals.Texts(),
              "The battle already holds 20 races, as many as it can. Delete a race before adding another.");
    EXPECT_EQ(modals.seen.front().icon, QMessageBox::Warning);
    EXPECT_EQ(battle.Races().raceCount, MAX_RACE);
    // The dialog itself refuses a race too many, so the model has no reason to report anything to
    // the sink.
    EXPECT_TRUE(sink.messages.empty());

    CBattle empty(random);
    modals.Answer([&](QDialog& d) {
        EXPECT_EQ(Shown(d), ":  | ");
        Click(d, "delete");
        Click(d, "ok");
    });
    // The selection still names race 1 and group 0, which this battle does not have. Delete and OK
    // must cope with an empty race list and raise no box.
    EditRaces(empty, selection, sink, nullptr);
    EXPECT_EQ(empty.Races().raceCount, 0);
}

} // namespace
