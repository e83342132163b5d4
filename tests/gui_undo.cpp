// Edit > Undo and Redo over every change of a document, the modified mark that follows
// them, Edit > Paste of tables from a turn report and of forces copied or cut, and the
// selection and design the Forces editors start from.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoStack>

#include "tests/guitest.h"
#include "textio/writer.h"

namespace {

using namespace guitest;

class Undo : public ExampleTest {
protected:
    void Select(int race, int group)
    {
        document->selection.race = race;
        document->selection.group = group;
        document->UpdateAllViews();
    }

    // Every step undone, or redone, through the Edit menu; the number of steps.
    int UndoAll(const char* action)
    {
        int steps = 0;
        while (ActionNamed(Main(), action)->isEnabled()) {
            Trigger(Main(), action);
            ++steps;
        }
        return steps;
    }
};

// Each dialog's OK, a deleted group, a batch, Clear Statistics and a paste are steps;
// undone they leave the file as it was saved before, redone as it was saved after, and
// the modified mark follows the state last saved.
TEST_F(Undo, EveryChangeUndoesAndRedoesToTheSavedFiles)
{
    const QByteArray original = SavedAs("original.txt");
    ASSERT_FALSE(document->IsModified());

    Select(0, 0);
    modals.Answer([](QDialog& dialog) {
        Find<QLineEdit>(dialog, "ships")->setText("25");
        dialog.accept();
    });
    Trigger(Main(), "groupsEdit");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(ActionNamed(Main(), "undo")->text(), "&Undo Edit Group");
    modals.Answer([](QDialog& dialog) { dialog.accept(); });
    Trigger(Main(), "groupsNew");
    Select(1, 1);
    Trigger(Main(), "groupsDelete");
    Fight("30");
    ASSERT_TRUE(WaitForTheBatch());
    Trigger(Main(), "clearStatistics");
    Fight("20");
    ASSERT_TRUE(WaitForTheBatch());
    QApplication::clipboard()->setText(QString::fromLatin1(Bytes(SKIRMA_TEST_DATA "/pasted-report.txt")));
    modals.AnswerBox(QMessageBox::Ok);
    Trigger(Main(), "paste");
    const QByteArray edited = SavedAs("edited.txt");
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(Main().statusBar()->currentMessage(),
              "Saved " + QDir::toNativeSeparators(config.filePath("edited.txt")));

    Select(2, 1);
    EXPECT_EQ(UndoAll("undo"), 7);
    EXPECT_TRUE(document->IsModified()) << "away from the file last saved";
    EXPECT_EQ(SavedAs("undone.txt"), original);
    EXPECT_EQ(document->battle.Races().races[0]->groups[0]->ships, 20);
    EXPECT_EQ(std::pair(document->selection.race, document->selection.group), std::pair(0, 0))
        << "the selection of the first step comes back with it";
    EXPECT_EQ(UndoAll("redo"), 7);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(SavedAs("redone.txt"), edited);
    EXPECT_EQ(std::pair(document->selection.race, document->selection.group), std::pair(2, 1));
    Trigger(Main(), "undo");
    EXPECT_TRUE(document->IsModified());
    Trigger(Main(), "redo");
    EXPECT_FALSE(document->IsModified()) << "back at the state just saved";
}

// A race deleted in Forces > Races comes back with its groups, designs and the relations
// toward it, in its place; the step keeps the race, not the battle.
TEST_F(Undo, ARaceDeletedComesBackWithAllThatWasItsInItsPlace)
{
    Fight("10");
    ASSERT_TRUE(WaitForTheBatch());
    const QByteArray original = SavedAs("original.txt");
    modals.Answer([](QDialog& dialog) {
        auto* races = Find<QComboBox>(dialog, "race");
        races->setCurrentIndex(races->findText("Xan"));
        QTest::mouseClick(Find<QPushButton>(dialog, "delete"), Qt::LeftButton);
        dialog.accept();
    });
    Trigger(Main(), "races");
    ASSERT_EQ(document->battle.Races().raceCount, 2);
    EXPECT_EQ(document->battle.FindShipType("Raider", "Xan"), nullptr);
    const QByteArray after = SavedAs("after.txt");
    EXPECT_EQ(ActionNamed(Main(), "undo")->text(), "&Undo Races");
    Trigger(Main(), "undo");
    EXPECT_EQ(SavedAs("undone.txt"), original);
    Trigger(Main(), "redo");
    EXPECT_EQ(SavedAs("redone.txt"), after);
}

// Everything one Races dialog did (a race added, a move saved on choosing another race,
// a race deleted, moves saved by OK) is one step, made on the battle as the dialog made it.
TEST_F(Undo, ARacesDialogIsOneStepOfAllItDid)
{
    const QByteArray original = SavedAs("original.txt");
    modals.AnswerBox(QMessageBox::Yes);
    modals.Answer([&](QDialog& dialog) {
        modals.Answer([](QDialog& nameDialog) {
            QTest::keyClicks(Find<QLineEdit>(nameDialog, "raceName"), "Vorl");
            QTest::mouseClick(Find<QPushButton>(nameDialog, "ok"), Qt::LeftButton);
        });
        QTest::mouseClick(Find<QPushButton>(dialog, "add"), Qt::LeftButton);
        auto* peace = Find<QListWidget>(dialog, "atPeace");
        auto* war = Find<QListWidget>(dialog, "atWar");
        peace->setCurrentItem(peace->findItems("Zorg", Qt::MatchExactly).front());
        QTest::mouseClick(Find<QPushButton>(dialog, "war"), Qt::LeftButton);
        auto* races = Find<QComboBox>(dialog, "race");
        races->setCurrentIndex(races->findText("Xan")); // Yes: Quelt at war with Zorg
        QTest::mouseClick(Find<QPushButton>(dialog, "delete"), Qt::LeftButton);
        war->setCurrentItem(war->findItems("Vorl", Qt::MatchExactly).front());
        QTest::mouseClick(Find<QPushButton>(dialog, "peace"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(dialog, "ok"), Qt::LeftButton);
    });
    Trigger(Main(), "races");
    EXPECT_EQ(modals.Texts(), "Save changes to relations?");
    const CBattle& battle = document->battle;
    ASSERT_EQ(battle.Races().raceCount, 3);
    const int quelt = *battle.FindRace("Quelt");
    EXPECT_TRUE(battle.AtWar(quelt, *battle.FindRace("Zorg")));
    EXPECT_FALSE(battle.AtWar(quelt, *battle.FindRace("Vorl")));
    EXPECT_EQ(battle.FindRace("Xan"), std::nullopt);
    const QByteArray after = SavedAs("after.txt");
    EXPECT_EQ(document->UndoStack().count(), 1);
    Trigger(Main(), "undo");
    EXPECT_EQ(SavedAs("undone.txt"), original);
    Trigger(Main(), "redo");
    EXPECT_EQ(SavedAs("redone.txt"), after);
}

// An editor cancelled, or closed with nothing changed, is no step.
TEST_F(Undo, NothingChangedIsNoStep)
{
    Select(0, 0);
    modals.Answer([](QDialog& dialog) { dialog.reject(); });
    Trigger(Main(), "groupsEdit");
    modals.Answer([](QDialog& dialog) { dialog.accept(); });
    Trigger(Main(), "groupsEdit");
    Trigger(Main(), "clearStatistics"); // nothing fought yet
    EXPECT_EQ(document->UndoStack().count(), 0);
    EXPECT_FALSE(ActionNamed(Main(), "undo")->isEnabled());
    EXPECT_FALSE(document->IsModified());
}

class Paste : public AppTest {};

// The tables of a turn report on the Clipboard, among its other lines, are read as the
// battle file reader reads them; a message says what was added, and Undo takes it away.
TEST_F(Paste, TablesOfATurnReportAddToTheForces)
{
    modals.AnswerBox(QMessageBox::No);
    CSkirmaDoc* document = app.FileNew();
    ASSERT_NE(document, nullptr);
    QApplication::clipboard()->clear();
    EXPECT_FALSE(ActionNamed(Main(), "paste")->isEnabled()) << "nothing to paste";
    QApplication::clipboard()->setText(QString::fromLatin1(Bytes(SKIRMA_TEST_DATA "/pasted-report.txt")));
    ASSERT_TRUE(ActionNamed(Main(), "paste")->isEnabled());
    QString told;
    modals.AnswerBox(QMessageBox::Ok, &told);
    Trigger(Main(), "paste");
    EXPECT_EQ(told, "Added from the Clipboard: races 2, ship designs 3, groups 4.");
    const CRaceTable& races = document->battle.Races();
    ASSERT_EQ(races.raceCount, 2);
    EXPECT_EQ(races.races[1]->groupCount, 2);
    EXPECT_EQ(document->battle.AtWar(0, 1), 1);

    // What the reader finds amiss it reports, naming the Clipboard.
    QApplication::clipboard()->setText("\t\tAt War\n\nZorg  Maybe  Xan\n");
    QString added;
    modals.AnswerBox(QMessageBox::Ok, &told);
    modals.AnswerBox(QMessageBox::Ok, &added);
    Trigger(Main(), "paste");
    EXPECT_TRUE(told.startsWith("File Clipboard, line 3: expected War or Peace, found Maybe"))
        << told.toStdString();
    EXPECT_EQ(added, "Nothing was added from the Clipboard, as not all of it could be read.");
    EXPECT_EQ(document->UndoStack().count(), 1) << "a paste that changed nothing is no step";

    Trigger(Main(), "undo");
    EXPECT_EQ(races.raceCount, 0);
    EXPECT_TRUE(document->battle.ShipTypes().empty());
}

// A text of which any part cannot be read adds nothing, however much of it could; the
// reader's message stays. Read whole, it is one step.
TEST_F(Paste, AllOrNothingInOneStep)
{
    modals.AnswerBox(QMessageBox::No);
    CSkirmaDoc* document = app.FileNew();
    ASSERT_NE(document, nullptr);
    const QString report = QString::fromLatin1(Bytes(SKIRMA_TEST_DATA "/pasted-report.txt"));
    const QString spiker = "  9  Spiker       1.50   2.20   1.00   1.00\n";
    ASSERT_TRUE(report.contains(spiker));
    QString unknown = report;
    unknown.replace(spiker, spiker + "  5  Phantom      1.50   2.20   1.00   1.00\n");
    QApplication::clipboard()->setText(unknown);
    QString reported;
    QString told;
    modals.AnswerBox(QMessageBox::Ok, &reported);
    modals.AnswerBox(QMessageBox::Ok, &told);
    Trigger(Main(), "paste");
    EXPECT_TRUE(reported.contains("Error!  Could not find ship type Phantom in data file"))
        << reported.toStdString();
    EXPECT_EQ(told, "Nothing was added from the Clipboard, as not all of it could be read.");
    EXPECT_EQ(document->battle.Races().raceCount, 0);
    EXPECT_TRUE(document->battle.ShipTypes().empty());
    EXPECT_EQ(document->UndoStack().count(), 0);
    EXPECT_FALSE(document->IsModified());

    QApplication::clipboard()->setText(report);
    modals.AnswerBox(QMessageBox::Ok);
    Trigger(Main(), "paste");
    ASSERT_EQ(document->UndoStack().count(), 1);
    const std::string pasted = *BattleText(document->battle);
    Trigger(Main(), "undo");
    EXPECT_EQ(document->battle.Races().raceCount, 0);
    EXPECT_TRUE(document->battle.ShipTypes().empty());
    Trigger(Main(), "redo");
    EXPECT_EQ(*BattleText(document->battle), pasted);
}

class Clipboard : public Undo {
protected:
    // A new document, with the forces on the Clipboard pasted into it; its file.
    QByteArray PastedIntoANewDocument(const QString& name)
    {
        modals.AnswerBox(QMessageBox::No);
        CSkirmaDoc* pastedInto = app.FileNew();
        EXPECT_NE(pastedInto, nullptr);
        modals.AnswerBox(QMessageBox::Ok);
        Trigger(Main(), "paste");
        EXPECT_EQ(pastedInto->UndoStack().count(), 1);
        return SavedAs(name);
    }
};

// Copy of the forces pane puts the table there for other programs, and the forces for
// Paste: pasted into a new document they are the battle copied.
TEST_F(Clipboard, WhatCopyPutsTherePasteReads)
{
    const QByteArray original = SavedAs("original.txt");
    window->ForcesView()->setFocus();
    Trigger(Main(), "copy");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), window->ForcesView()->TabSeparatedText());
    EXPECT_EQ(PastedIntoANewDocument("pasted.txt"), original);
}

// Cut puts the selected group there as Copy puts forces, with its race and design,
// and takes it out in one step that Undo and Redo take back and make again.
TEST_F(Clipboard, CutTakesTheGroupOutInOneStep)
{
    const QByteArray original = SavedAs("original.txt");
    EXPECT_FALSE(ActionNamed(Main(), "cut")->isEnabled()) << "nothing selected";
    Select(1, 1);
    ASSERT_TRUE(ActionNamed(Main(), "cut")->isEnabled());
    const CGroupValues cut = document->battle.Races().races[1]->groups[1]->Values();
    const int groups = document->battle.Races().races[1]->groupCount;
    Trigger(Main(), "cut");
    EXPECT_EQ(document->battle.Races().races[1]->groupCount, groups - 1);
    EXPECT_EQ(document->UndoStack().count(), 1);
    EXPECT_EQ(ActionNamed(Main(), "undo")->text(), "&Undo Cut");
    const QStringList rows = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 2) << "the headings and the group";
    EXPECT_TRUE(rows[1].startsWith("Xan\t" + QString::number(cut.ships) + "\t" +
                                   QString::fromStdString(cut.typeName) + "\t"))
        << rows[1].toStdString();
    const QByteArray after = SavedAs("after.txt");

    Trigger(Main(), "undo");
    EXPECT_EQ(SavedAs("undone.txt"), original);
    EXPECT_EQ(std::pair(document->selection.race, document->selection.group), std::pair(1, 1));
    Trigger(Main(), "redo");
    EXPECT_EQ(SavedAs("redone.txt"), after);

    PastedIntoANewDocument("pasted.txt");
    const CBattle& pasted = Main().ActiveDocument()->battle;
    ASSERT_EQ(pasted.Races().raceCount, 1);
    EXPECT_EQ(pasted.Races().races[0]->name, "Xan");
    EXPECT_EQ(pasted.ShipTypes().size(), 1u) << "the group's design alone";
    ASSERT_EQ(pasted.Races().races[0]->groupCount, 1);
    EXPECT_EQ(pasted.Races().races[0]->groups[0]->Values(), cut);
}

// Forces > Ships (Ctrl+T) opens on the selected group's design, or without a selection
// on the first design of the first race in its list; a group added with OK is the one selected, and its
// step takes the selection back with it.
TEST_F(Undo, TheEditorsStartFromTheSelection)
{
    const CRaceTable& races = document->battle.Races();
    struct Opened {
        CGroupSelection selection;
        std::string race;
        std::string design;
    };
    const std::vector<Opened> cases = {
        {{1, 1}, races.races[1]->name, races.races[1]->groups[1]->typeName},
        {{2, 0}, races.races[2]->name, races.races[2]->groups[0]->typeName},
        {{-1, -1}, "Quelt", "Lancer"}, // the first of the lists, which go by name
    };
    EXPECT_EQ(ActionNamed(Main(), "ships")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    for (const Opened& opened : cases) {
        Select(opened.selection.race, opened.selection.group);
        QString race;
        QString design;
        modals.Answer([&](QDialog& dialog) {
            race = Find<QComboBox>(dialog, "race")->currentText();
            design = Find<QComboBox>(dialog, "shipType")->currentText();
            dialog.reject();
        });
        Trigger(Main(), "ships");
        EXPECT_EQ(race.toStdString(), opened.race);
        EXPECT_EQ(design.toStdString(), opened.design);
    }

    Select(0, 0);
    modals.Answer([](QDialog& dialog) {
        auto* raceList = Find<QComboBox>(dialog, "race");
        raceList->setCurrentIndex(raceList->findText("Xan"));
        dialog.accept();
    });
    Trigger(Main(), "groupsNew");
    const int added = races.races[1]->groupCount - 1;
    EXPECT_EQ(std::pair(document->selection.race, document->selection.group), std::pair(1, added));
    EXPECT_TRUE(ActionNamed(Main(), "groupsEdit")->isEnabled());
    Trigger(Main(), "undo");
    EXPECT_EQ(std::pair(document->selection.race, document->selection.group), std::pair(0, 0));
    Trigger(Main(), "redo");
    EXPECT_EQ(std::pair(document->selection.race, document->selection.group), std::pair(1, added));
}

// File > New with designs imported offers to add the races that own them; the races
// and designs are one step.
TEST_F(Paste, NewWithImportedDesignsOffersTheirRaces)
{
    const QString ships = QStringLiteral(SKIRMA_EXAMPLES "/ships.txt");
    QString offer;
    modals.AnswerBox(QMessageBox::Yes);
    modals.AnswerFileDialog(ships);
    modals.AnswerBox(QMessageBox::Yes, &offer);
    Trigger(Main(), "fileNew");
    CSkirmaDoc* document = Main().ActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(offer.endsWith("Add the races of the designs to the battle?\nZorg, Xan, Quelt, Vorn"))
        << offer.toStdString();
    const CRaceTable& races = document->battle.Races();
    ASSERT_EQ(races.raceCount, 4);
    EXPECT_EQ(races.races[3]->name, "Vorn");
    EXPECT_EQ(document->UndoStack().count(), 1);
    EXPECT_EQ(document->UndoStack().undoText(), "Import Ship Designs");
    Trigger(Main(), "undo");
    EXPECT_EQ(races.raceCount, 0);
    EXPECT_TRUE(document->battle.ShipTypes().empty());
}

} // namespace
