// Edit > Undo and Redo over every change of a document, the modified mark that follows
// them, and Edit > Paste of tables from a turn report.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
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
    EXPECT_EQ(added, "Added from the Clipboard: races 0, ship designs 0, groups 0.");
    EXPECT_EQ(document->UndoStack().count(), 1) << "a paste that changed nothing is no step";

    Trigger(Main(), "undo");
    EXPECT_EQ(races.raceCount, 0);
    EXPECT_TRUE(document->battle.ShipTypes().empty());
}

} // namespace
