// The forces and results panes of a document window: what they draw, their extents,
// and the selection that a click makes.
#include <QAccessible>
#include <QClipboard>
#include <QFontDialog>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/mainframe.h"
#include "app/paintercanvas.h"
#include "tests/guitest.h"
#include "textio/writer.h"

namespace {

using namespace guitest;

using Panes = PanesTest;

// View > Font, with DejaVu Sans Mono of that size chosen in the font dialog.
void ChooseFont(ModalAnswers& modals, CMainFrame& main, int pixelSize)
{
    // The answer is queued before the command is triggered, because the dialog opens and is
    // accepted while Trigger is still running. The handler holds its own copy of the font.
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPixelSize(pixelSize);
    modals.Answer<QFontDialog>([chosen](QFontDialog& dialog) {
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    Trigger(main, "font");
}

// Rows count from 0 over the whole table: each race takes a heading row, one row per group and a
// blank row. Zorg with four groups fills rows 0 to 4, row 5 is blank, Xan starts at 6 and Quelt at
// 11.
TEST_F(Panes, TheExampleFileInBothPanes)
{
    const CRecordingCanvas drawn = Record(*forces);
    EXPECT_EQ(drawn.RowTexts(0), (std::vector<std::string>{"Zorg Groups"}));
    // Each entry is column, row, alignment and text. A right-aligned text ends at its column and a
    // left-aligned one starts there, so "1 x" at 35 and "1.44" at 36 meet without overlapping.
    EXPECT_EQ(drawn.Row(1), (std::vector<CRecordingCanvas::Text>{{5, 1, TextAlign::Right, "20"},
                                                                 {6, 1, TextAlign::Left, "Fighter"},
                                                                 {35, 1, TextAlign::Right, "1 x"},
                                                                 {36, 1, TextAlign::Left, "1.44"},
                                                                 {54, 1, TextAlign::Right, "1.85"},
                                                                 {60, 1, TextAlign::Right, "-"},
                                                                 {67, 1, TextAlign::Right, "0.00"},
                                                                 {74, 1, TextAlign::Right, "20"}}));
    EXPECT_EQ(drawn.RowTexts(4),
              (std::vector<std::string>{"3", "Hauler", "0 x", "0.00", "1.29", "COL", "6.00", "3"}));
    EXPECT_TRUE(drawn.Row(5).empty());
    EXPECT_EQ(drawn.RowTexts(6), (std::vector<std::string>{"Xan Groups"}));
    EXPECT_EQ(drawn.RowTexts(9),
              (std::vector<std::string>{"5", "Freighter", "0 x", "0.00", "0.00", "MAT", "12.50", "5"}));
    EXPECT_EQ(drawn.RowTexts(11), (std::vector<std::string>{"Quelt Groups"}));
    EXPECT_EQ(drawn.RowTexts(13),
              (std::vector<std::string>{"1", "Warden", "4 x", "5.40", "28.63", "-", "0.00", "1"}));
    // Three headings of one text each and ten groups of eight texts make 83. The total also
    // catches stray texts in rows that are not compared above.
    EXPECT_EQ(drawn.texts.size(), 3u + 10 * 8);
    EXPECT_TRUE(drawn.inverted.empty());

    const CRecordingCanvas summary = Record(*results);
    // The ship counts are sums over the groups: Zorg has 20 + 4 + 10 + 3 = 37, Xan 12 + 2 + 5 = 19
    // and Quelt 6 + 1 + 8 = 15. Columns without a value draw no text at all, so each race has four
    // entries here.
    EXPECT_EQ(summary.texts, (std::vector<CRecordingCanvas::Text>{{0, 0, TextAlign::Left, "Results"},
                                                                  {0, 1, TextAlign::Left, "Zorg"},
                                                                  {21, 1, TextAlign::Right, "0"},
                                                                  {41, 1, TextAlign::Right, "37"},
                                                                  {51, 1, TextAlign::Right, "271.00"},
                                                                  {0, 2, TextAlign::Left, "Xan"},
                                                                  {21, 2, TextAlign::Right, "0"},
                                                                  {41, 2, TextAlign::Right, "19"},
                                                                  {51, 2, TextAlign::Right, "265.00"},
                                                                  {0, 3, TextAlign::Left, "Quelt"},
                                                                  {21, 3, TextAlign::Right, "0"},
                                                                  {41, 3, TextAlign::Right, "15"},
                                                                  {51, 3, TextAlign::Right, "132.50"}}));
}

TEST_F(Panes, ExtentsAreMeasuredInTheDisplayFont)
{
    // The metrics are taken for the viewport as paint device, so that they match what the pane
    // itself measures at that resolution.
    const QFontMetrics metrics(app.DisplayFont(), forces->viewport());
    // "Kills" at 136, one further right: the Qty column makes room for "12.50" in this
    // font's digits, wider than its average character.
    EXPECT_GT(metrics.horizontalAdvance(QLatin1Char('0')), metrics.averageCharWidth());
    // The height is 16 lines: (1 + 4 + 1) for Zorg and (1 + 3 + 1) each for Xan and Quelt, so the
    // blank row after the last race counts too.
    EXPECT_EQ(forces->Extent(), QSize(137 * metrics.averageCharWidth() + 10, 16 * metrics.height()));
    // Up to the end of the last column: "Mass%" at 91.
    EXPECT_EQ(results->Extent(), QSize(91 * metrics.averageCharWidth() + 10, 4 * metrics.height()));
    QScrollBar* bar = forces->horizontalScrollBar();
    // The steps follow the table's width and not the window's: a page is a tenth of the extent and
    // a single step a hundredth, both in whole pixels.
    EXPECT_EQ(bar->pageStep(), forces->Extent().width() / 10);
    EXPECT_EQ(bar->singleStep(), forces->Extent().width() / 100);
    // The range is what does not fit in the viewport. It is held at 0 when the pane is wider than
    // the table, where the difference would be negative.
    EXPECT_EQ(bar->maximum(), std::max(0, forces->Extent().width() - forces->viewport()->width()));
}

TEST_F(Panes, AClickSelectsAGroupInEveryWindowAndElsewhereClearsIt)
{
    QSignalSpy redraws(document, &CSkirmaDoc::viewsUpdated);
    ClickRow(8); // Xan's second group: Bastion
    EXPECT_EQ(document->selection.race, 1);
    EXPECT_EQ(document->selection.group, 1);
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_TRUE(ActionNamed(Main(), "groupsEdit")->isEnabled());
    CRecordingCanvas drawn = Record(*forces);
    ASSERT_EQ(drawn.inverted.size(), 1u);
    EXPECT_EQ(drawn.inverted[0].top, 8 * 13);
    EXPECT_EQ(drawn.inverted[0].bottom, 9 * 13);
    EXPECT_EQ(drawn.inverted[0].left, 0);
    EXPECT_EQ(drawn.inverted[0].right, forces->viewport()->width());

    for (int row : {6, 5, 40}) { // a heading, a blank row, below the table
        ClickRow(8);
        ClickRow(row);
        EXPECT_FALSE(HasSelection(document->battle, document->selection)) << "row " << row;
        EXPECT_TRUE(Record(*forces).inverted.empty());
        EXPECT_FALSE(ActionNamed(Main(), "groupsEdit")->isEnabled());
        EXPECT_FALSE(ActionNamed(Main(), "groupsDelete")->isEnabled());
    }
}

TEST_F(Panes, AClickAfterScrollingSelectsInTableCoordinates)
{
    window->resize(300, 120);
    forces->OnUpdate();
    QApplication::processEvents();
    forces->verticalScrollBar()->setValue(forces->verticalScrollBar()->maximum());
    forces->horizontalScrollBar()->setValue(200);
    const int line = forces->Table().Metrics().height;
    const int offset = forces->verticalScrollBar()->value();
    ASSERT_GT(offset, 0);
    const int row = 13; // Quelt's Warden
    QTest::mouseClick(forces->viewport(), Qt::LeftButton, {}, QPoint(5, row * line + 1 - offset));
    EXPECT_EQ(document->selection.race, 2);
    EXPECT_EQ(document->selection.group, 1);
    const CRecordingCanvas drawn = Record(*forces);
    ASSERT_EQ(drawn.inverted.size(), 1u);
    EXPECT_EQ(drawn.inverted[0].right, forces->viewport()->width()) << "the band ends at the client width";
}

TEST_F(Panes, ADoubleClickOnAHeadingOpensNothing)
{
    ClickRow(0, true);
    EXPECT_FALSE(HasSelection(document->battle, document->selection));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Panes, DeleteRemovesTheSelectedGroupAndSelectsTheNext)
{
    ClickRow(1);
    Trigger(Main(), "groupsDelete");
    const CRace& zorg = *document->battle.Races().races[0];
    ASSERT_EQ(zorg.groupCount, 3);
    EXPECT_EQ(zorg.groups[0]->typeName, "Cruiser");
    EXPECT_EQ(document->selection.group, 0) << "the former second group is selected";
    EXPECT_EQ(Record(*forces).RowTexts(1)[1], "Cruiser");
    EXPECT_EQ(Record(*results).RowTexts(1)[2], "17") << "the results pane follows";
    EXPECT_EQ(forces->Extent().height(), 15 * QFontMetrics(app.DisplayFont(), forces->viewport()).height());

    ClickRow(3); // Zorg's last group: Hauler
    Trigger(Main(), "groupsDelete");
    EXPECT_EQ(zorg.groupCount, 2);
    EXPECT_FALSE(HasSelection(document->battle, document->selection)) << "no group follows the last one";
    EXPECT_FALSE(ActionNamed(Main(), "groupsDelete")->isEnabled());
    EXPECT_TRUE(Record(*forces).inverted.empty());
}

TEST_F(Panes, AFontChangeRepaintsAtOnceAndMeasuresAtTheNextUpdate)
{
    const QSize before = forces->Extent();
    ChooseFont(modals, Main(), 24);
    EXPECT_EQ(app.DisplayFont().pixelSize(), 24);
    EXPECT_EQ(app.DisplayFont().family(), "DejaVu Sans Mono");
    EXPECT_EQ(forces->Extent(), before) << "measured again only at the next update";

    // This command is used for the update it causes, which makes the pane measure its table in the
    // new font.
    Trigger(Main(), "clearStatistics");
    const QFontMetrics metrics(app.DisplayFont(), forces->viewport());
    // The width is 136 characters here and not 137 as in the default display font: in a monospaced
    // font digits are as wide as the average character, so the Qty column needs no extra room.
    EXPECT_EQ(forces->Extent(), QSize(136 * metrics.averageCharWidth() + 10, 16 * metrics.height()));
    EXPECT_NE(forces->Extent(), before);
}

TEST_F(Panes, ForcesCommandsRedrawAsTheirTableSays)
{
    // Every editor here is cancelled.
    QSignalSpy redraws(document, &CSkirmaDoc::viewsUpdated);
    auto chooseClosing = [&](const char* action) {
        RunUntil([] { return QApplication::activeModalWidget() == nullptr; }, 100);
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        Trigger(Main(), action);
    };
    chooseClosing("races");
    EXPECT_EQ(redraws.count(), 1) << "Races redraws whatever the dialog did";
    chooseClosing("ships");
    EXPECT_EQ(redraws.count(), 1) << "a cancelled Ships dialog redraws nothing";
    chooseClosing("groupsNew");
    EXPECT_EQ(redraws.count(), 1) << "a cancelled group editor redraws nothing";
    ClickRow(1);
    EXPECT_EQ(redraws.count(), 2);
    chooseClosing("groupsEdit");
    EXPECT_EQ(redraws.count(), 2);
    modals.Cancel(); // the group editor that the double click opens
    ClickRow(1, true);
    EXPECT_EQ(document->selection.group, 0) << "a double click keeps the group its first click selected";
}

TEST_F(Panes, CancelInTheFontDialogChangesNothing)
{
    const QFont before = app.DisplayFont();
    modals.Cancel<QFontDialog>();
    Trigger(Main(), "font");
    EXPECT_EQ(app.DisplayFont(), before);
    // The stored description is compared as well as the font in use, since it could change without
    // the displayed font showing it.
    EXPECT_EQ(app.FontDescription().height, 0);
}

TEST_F(Panes, HeadingsStayAboveTheTablesAndScrollSidewaysWithThem)
{
    // Narrower and lower than the tables, so that both scroll.
    window->resize(400, 300);
    QApplication::processEvents();
    const int line = QFontMetrics(app.DisplayFont(), forces->viewport()).height();
    // The forces table has one line of headings and the results table two, so with lines of 15 the
    // strips are 16 and 31 pixels high.
    for (const auto& [pane, rows] : {std::pair<CTableView*, int>{forces, 1}, {results, 2}}) {
        QWidget* strip = Find<QWidget>(*pane, "headings");
        EXPECT_TRUE(strip->isVisible()) << pane->objectName().toStdString();
        EXPECT_EQ(strip->height(), rows * line + 1) << "its lines in the display font, and a rule";
        // QRect::bottom() is the last row of pixels inside the rectangle, so one more gives the
        // first row below it, where the viewport has to begin.
        EXPECT_EQ(strip->geometry().bottom() + 1, pane->viewport()->geometry().top())
            << "right above the table";
        EXPECT_EQ(strip->x(), pane->viewport()->x());
        EXPECT_EQ(strip->width(), pane->viewport()->width());
    }

    // Scrolled down the strip stays; scrolled sideways it moves with the columns.
    QWidget* strip = Find<QWidget>(*forces, "headings");
    const QRect place = strip->geometry();
    const QImage before = strip->grab().toImage();
    forces->verticalScrollBar()->setValue(forces->verticalScrollBar()->maximum());
    ASSERT_GT(forces->verticalScrollBar()->value(), 0);
    EXPECT_EQ(strip->geometry(), place);
    EXPECT_EQ(strip->grab().toImage(), before);
    const int shift = 10 * forces->Table().Metrics().aveCharWidth;
    // A smaller range would cut the scroll short, and the images below would then be compared at
    // the wrong shift.
    ASSERT_GE(forces->horizontalScrollBar()->maximum(), shift);
    forces->horizontalScrollBar()->setValue(shift);
    const QImage after = strip->grab().toImage();
    // After scrolling by shift, the left part of the strip must show what stood shift pixels
    // further right. With a strip of 380 and a shift of 80, 300 columns are compared; the last 80
    // are newly uncovered and have no counterpart in the earlier image.
    const int width = before.width() - shift;
    EXPECT_EQ(after.copy(0, 0, width, before.height()), before.copy(shift, 0, width, before.height()));
    // This rules out a blank or evenly coloured strip, for which the comparison above would hold
    // without any scrolling.
    EXPECT_NE(after, before);

    // A new font: the strip takes its height at once.
    ChooseFont(modals, Main(), 24);
    const int largerLine = QFontMetrics(app.DisplayFont(), forces->viewport()).height();
    ASSERT_GT(largerLine, line);
    // No update is triggered in between: the strip follows the font at once, while the table's
    // extent waits for the next update.
    EXPECT_EQ(Find<QWidget>(*results, "headings")->height(), 2 * largerLine + 1);
    EXPECT_EQ(Find<QWidget>(*results, "headings")->geometry().bottom() + 1,
              results->viewport()->geometry().top());
}

TEST_F(Panes, CopyPutsTheActivePaneOnTheClipboardForASpreadsheet)
{
    QApplication::clipboard()->clear();
    forces->setFocus();
    QTest::keySequence(forces, QKeySequence("Ctrl+C"));
    // The copy differs from the drawing: the race name is repeated on each line in place of
    // headings and blank rows, and guns are a bare number without the "x". Empty cells at the end
    // of a line are dropped together with their tabs.
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        "Race\t#\tType\tGuns\tAttack\tDefence\tLoad\tQty\tL\tAv\tMin\tMax\tSd\tHit%\tDef%\tShots\tKills\n"
        "Zorg\t20\tFighter\t1\t1.44\t1.85\t-\t0.00\t20\n"
        "Zorg\t4\tCruiser\t3\t4.80\t12.54\t-\t0.00\t4\n"
        "Zorg\t10\tDrone\t0\t0.00\t0.00\t-\t0.00\t10\n"
        "Zorg\t3\tHauler\t0\t0.00\t1.29\tCOL\t6.00\t3\n"
        "Xan\t12\tRaider\t2\t3.75\t5.49\t-\t0.00\t12\n"
        "Xan\t2\tBastion\t1\t10.40\t27.73\t-\t0.00\t2\n"
        "Xan\t5\tFreighter\t0\t0.00\t0.00\tMAT\t12.50\t5\n"
        "Quelt\t6\tLancer\t1\t10.00\t6.05\t-\t0.00\t6\n"
        "Quelt\t1\tWarden\t4\t5.40\t28.63\t-\t0.00\t1\n"
        "Quelt\t8\tScout\t0\t0.00\t0.00\t-\t0.00\t8\n");

    // The empty Surv% cell keeps its tab because filled cells follow it, so Ships and Mass stay
    // under their headings. The empty cells after Mass are left out.
    const QString results_ = "Turns\tAverage\tShortest\tLongest\n"
                             "Results\n"
                             "\n"
                             "Race\tSurvived\tSurv%\tShips\tMass\tLeft\tLeft%\tMass left\tMass%\n"
                             "Zorg\t0\t\t37\t271.00\n"
                             "Xan\t0\t\t19\t265.00\n"
                             "Quelt\t0\t\t15\t132.50\n";
    // The click moves the keyboard to the results pane, which the menu command further down relies
    // on.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keySequence(results, QKeySequence("Ctrl+Ins"));
    EXPECT_EQ(QApplication::clipboard()->text(), results_);

    // From the menu the pane that last had the keyboard is copied.
    QApplication::clipboard()->clear();
    // The clipboard was emptied just before, so the text found now must come from the menu command
    // and not from the earlier key.
    Trigger(Main(), "copy");
    EXPECT_EQ(QApplication::clipboard()->text(), results_);
    // F6 hands the keyboard to the other pane, and the menu command then copies the forces. Its
    // first headings are enough to tell the two texts apart.
    QTest::keyClick(results, Qt::Key_F6);
    Trigger(Main(), "copy");
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Race\t#\tType\t"));
}

// The forces pane by the keyboard alone: Up, Down, Home, End and the page keys move
// the selection over the groups of every race and scroll it into view, Return edits
// the group, Delete deletes it and Ctrl+Z brings it back: the keys as the window gets
// them, through its shortcuts.
TEST_F(Panes, TheKeyboardSelectsEditsAndDeletesGroups)
{
    window->resize(500, 220); // rows below the visible ones
    QApplication::processEvents();
    forces->setFocus();
    ASSERT_TRUE(HasFocusSoon(forces));
    const CBattle& battle = document->battle;
    const CGroupSelection& selection = document->selection;
    auto selected = [&selection] { return std::pair{selection.race, selection.group}; };
    struct Step {
        Qt::Key key;
        std::pair<int, int> selection;
    };
    // Zorg has four groups, Xan three, Quelt three.
    for (const Step& step :
         {Step{Qt::Key_Down, {0, 0}}, Step{Qt::Key_Down, {0, 1}}, Step{Qt::Key_Up, {0, 0}},
          Step{Qt::Key_Up, {0, 0}}, Step{Qt::Key_End, {2, 2}}, Step{Qt::Key_Home, {0, 0}},
          Step{Qt::Key_PageDown, {0, 0}}, Step{Qt::Key_End, {2, 2}}, Step{Qt::Key_PageUp, {2, 2}}}) {
        const std::pair<int, int> before = selected();
        QTest::keyClick(Main().windowHandle(), step.key);
        if (step.key == Qt::Key_PageDown || step.key == Qt::Key_PageUp) {
            EXPECT_NE(selected(), before) << "a page moves by the rows that the pane shows";
            continue;
        }
        EXPECT_EQ(selected(), step.selection) << step.key;
        const int line = forces->Table().Metrics().height;
        const int top = *forces->Table().SelectedRow() * line - forces->verticalScrollBar()->value();
        EXPECT_GE(top, 0) << step.key;
        EXPECT_LE(top + line, forces->viewport()->height()) << step.key;
    }

    QString title;
    modals.Answer([&title](QDialog& dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    });
    QTest::keyClick(Main().windowHandle(), Qt::Key_Home);
    QTest::keyClick(Main().windowHandle(), Qt::Key_Return);
    EXPECT_EQ(title, "Edit Battle Group");
    Main().activateWindow(); // the dialog had the keyboard
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));

    const std::string before = *BattleText(battle);
    QTest::keyClick(Main().windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(battle.Races().races[0]->groupCount, 3);
    EXPECT_TRUE(document->IsModified());
    QTest::keySequence(Main().windowHandle(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(battle.Races().races[0]->groupCount, 4);
    EXPECT_EQ(*BattleText(battle), before);
    EXPECT_FALSE(document->IsModified());
}

// What a screen reader reads of a cell of a pane: its text, its place, its column's
// heading and its own description, through the table interface that a pane offers.
struct ReadCell {
    std::string text;
    int row = -1;
    int column = -1;
    std::string heading;
    std::string description;
    bool operator==(const ReadCell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadCell& cell)
{
    return out << '"' << cell.text << "\" at " << cell.row << ',' << cell.column << " under \""
               << cell.heading << "\" (" << cell.description << ')';
}

QAccessibleTableInterface* AccessibleTable(QWidget& pane)
{
    QAccessibleInterface* pane_ = QAccessible::queryAccessibleInterface(&pane);
    if (pane_ == nullptr || pane_->role() != QAccessible::Table)
        return nullptr;
    return pane_->tableInterface();
}

// Read as by a screen reader that starts reading now: without one listening (offscreen)
// no change reaches the cells that the pane's table interface keeps, so it is made anew.
ReadCell Read(QWidget& pane, int row, int column)
{
    if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(&pane))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
    QAccessibleTableInterface* table = AccessibleTable(pane);
    QAccessibleInterface* cell = table != nullptr ? table->cellAt(row, column) : nullptr;
    if (cell == nullptr || cell->tableCellInterface() == nullptr)
        return {};
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    ReadCell read{cell->text(QAccessible::Name).toStdString(), place->rowIndex(), place->columnIndex(), "",
                  cell->text(QAccessible::Description).toStdString()};
    const QList<QAccessibleInterface*> headings = place->columnHeaderCells();
    if (headings.size() == 1)
        read.heading = headings[0]->text(QAccessible::Name).toStdString();
    // The heading cells are the caller's: deleted by the cache, once they are in it.
    for (QAccessibleInterface* heading : headings)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(heading));
    return read;
}

// A screen reader finds each pane as a table: every row that it draws, with a cell
// per column under the column's heading; the battle lengths name their own headings.
// The cells follow the battle as it changes.
TEST_F(Panes, AScreenReaderReadsEachPaneAsATableOfCellsUnderHeadings)
{
    ASSERT_NE(AccessibleTable(*forces), nullptr);
    ASSERT_NE(AccessibleTable(*results), nullptr);
    EXPECT_EQ(AccessibleTable(*forces)->rowCount(), 16) << "a title, groups and a blank row per race";
    EXPECT_EQ(AccessibleTable(*forces)->columnCount(), 16);
    EXPECT_EQ(AccessibleTable(*results)->rowCount(), 4);
    EXPECT_EQ(AccessibleTable(*results)->columnCount(), 9);
    struct Case {
        CTableView* pane;
        int row;
        int column;
        ReadCell read;
    };
    for (const Case& c : {
             Case{forces, 0, 0, {"Zorg Groups", 0, 0, "#", ""}},
             Case{forces, 1, 0, {"20", 1, 0, "#", ""}},
             Case{forces, 1, 1, {"Fighter", 1, 1, "Type", ""}},
             Case{forces, 2, 2, {"3", 2, 2, "Guns", ""}}, // the value, without the " x" drawn after it
             Case{forces, 4, 5, {"COL", 4, 5, "Load", ""}},
             Case{forces, 13, 7, {"1", 13, 7, "L", ""}},
             Case{forces, 13, 8, {"", 13, 8, "Av", ""}}, // no battle fought yet
             Case{forces, 5, 1, {"", 5, 1, "Type", ""}}, // the blank row
             Case{results, 0, 0, {"Results", 0, 0, "Race", "Turns"}},
             Case{results, 2, 0, {"Xan", 2, 0, "Race", ""}},
             Case{results, 2, 3, {"19", 2, 3, "Ships", ""}},
             Case{results, 3, 4, {"132.50", 3, 4, "Mass", ""}},
         })
        EXPECT_EQ(Read(*c.pane, c.row, c.column), c.read) << c.pane->objectName().toStdString();

    ClickRow(1);
    Trigger(Main(), "groupsDelete");
    EXPECT_EQ(AccessibleTable(*forces)->rowCount(), 15);
    EXPECT_EQ(Read(*forces, 1, 1).text, "Cruiser");
    EXPECT_EQ(Read(*results, 1, 3).text, "17");
    Fight("3");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(Read(*results, 0, 2).description, "Shortest");
    EXPECT_FALSE(Read(*results, 0, 2).text.empty());
    EXPECT_EQ(Read(*forces, 1, 8).heading, "Av");
    EXPECT_FALSE(Read(*forces, 1, 8).text.empty()) << "the statistics of the groups";
}

// A cell's place on the screen, which a magnifier follows, holds the text drawn for it:
// from its anchor when left-aligned, up to it when right-aligned.
TEST_F(Panes, EachCellStandsWhereItsTextIsDrawn)
{
    const CTextMetrics metrics = TableMetrics(QFontMetrics(app.DisplayFont(), forces->viewport()));
    struct Case {
        CTableView* pane;
        std::vector<int> columns; // of the texts drawn on the row of a group, or of a race
    };
    const int row = 1;
    for (const Case& c : {Case{forces, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{results, {0, 1, 3, 4}}}) {
        CTableView* pane = c.pane;
        const std::vector<CRecordingCanvas::Text> texts = Record(*pane, metrics).Row(row);
        ASSERT_EQ(texts.size(), c.columns.size());
        QAccessibleTableInterface* table = AccessibleTable(*pane);
        ASSERT_NE(table, nullptr);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const CRecordingCanvas::Text& text = texts[i];
            const int column = c.columns[i];
            const QRect global = table->cellAt(row, column)->rect();
            const QRect cell(pane->viewport()->mapFromGlobal(global.topLeft()), global.size());
            const int x = text.column * metrics.aveCharWidth - pane->horizontalScrollBar()->value();
            if (text.align == TextAlign::Left) {
                EXPECT_LE(cell.left(), x) << text.text;
                EXPECT_LT(x, cell.right()) << text.text;
            } else {
                EXPECT_LT(cell.left(), x) << text.text;
                EXPECT_EQ(x, cell.right() + 1) << text.text;
            }
            EXPECT_EQ(cell.top(), row * metrics.height) << text.text;
            EXPECT_EQ(cell.height(), metrics.height) << text.text;
        }
    }
}

// The keyboard's group is the selected row of the forces table and the cell that has
// the focus, so that a screen reader says where the selection went.
TEST_F(Panes, TheSelectedGroupIsTheSelectedRowForAScreenReader)
{
    forces->setFocus();
    ASSERT_TRUE(HasFocusSoon(forces));
    QAccessibleTableInterface* table = AccessibleTable(*forces);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->selectedRows().isEmpty());
    QTest::keyClick(Main().windowHandle(), Qt::Key_Down);
    QTest::keyClick(Main().windowHandle(), Qt::Key_Down);
    EXPECT_EQ(table->selectedRows(), QList<int>{2});
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(forces)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), "4");
    EXPECT_EQ(focused->tableCellInterface()->rowIndex(), 2);
    EXPECT_TRUE(table->cellAt(2, 1)->state().selected);
    ClickRow(7); // Xan's first group, Raider, in every window
    EXPECT_EQ(table->selectedRows(), QList<int>{7});
    ClickRow(6);
    EXPECT_TRUE(table->selectedRows().isEmpty()) << "a race's heading selects nothing";
    EXPECT_TRUE(AccessibleTable(*results)->selectedRows().isEmpty());
}

// Beside their selection keys the panes keep those of a scroll area: the arrows scroll
// by a step; typing moves nothing, and Tab goes on to the next pane.
TEST_F(Panes, TheOtherKeysScrollThePanesAsBefore)
{
    window->resize(300, 200); // both panes scroll both ways
    QApplication::processEvents();
    struct Step {
        CTableView* pane;
        Qt::Key key;
        Qt::Orientation bar;
        int steps; // where the bar stands after the key, in single steps
    };
    const Step steps[] = {
        {forces, Qt::Key_Right, Qt::Horizontal, 1}, {forces, Qt::Key_Right, Qt::Horizontal, 2},
        {forces, Qt::Key_Left, Qt::Horizontal, 1},  {forces, Qt::Key_X, Qt::Horizontal, 1},
        {results, Qt::Key_Down, Qt::Vertical, 1},   {results, Qt::Key_Right, Qt::Horizontal, 1},
        {results, Qt::Key_Up, Qt::Vertical, 0},     {results, Qt::Key_Q, Qt::Vertical, 0},
    };
    for (const Step& step : steps) {
        step.pane->setFocus();
        ASSERT_TRUE(HasFocusSoon(step.pane));
        QTest::keyClick(step.pane, step.key);
        QScrollBar* bar =
            step.bar == Qt::Horizontal ? step.pane->horizontalScrollBar() : step.pane->verticalScrollBar();
        EXPECT_EQ(bar->value(), step.steps * bar->singleStep())
            << step.pane->objectName().toStdString() << " " << step.key;
    }
    EXPECT_FALSE(HasSelection(document->battle, document->selection)) << "no key of these selects";
    // A search by the first letters would have gone to "Xan Groups" and to "Quelt".
    EXPECT_EQ(forces->currentIndex().row(), 0) << "typing searched nothing";
    EXPECT_EQ(results->currentIndex().row(), 0);

    forces->setFocus();
    QTest::keyClick(forces, Qt::Key_Tab);
    EXPECT_TRUE(HasFocusSoon(results));
}

// The pane with the keyboard has a frame in the highlight colour, the other one none.
TEST_F(Panes, ThePaneWithTheKeyboardShowsIt)
{
    forces->setFocus();
    ASSERT_TRUE(HasFocusSoon(forces));
    const QColor highlight = forces->palette().color(QPalette::Highlight);
    // A pixel of the frame at the left edge, and one of the table just inside it.
    auto framed = [&highlight](CTableView* pane) {
        const QImage frame = pane->grab().toImage();
        const QImage table = pane->viewport()->grab().toImage();
        const int middle = pane->height() / 2;
        return std::pair{frame.pixelColor(0, middle) == highlight,
                         table.pixelColor(0, table.height() / 2) == highlight};
    };
    EXPECT_EQ(framed(forces), std::pair(true, true));
    EXPECT_EQ(framed(results), std::pair(false, false));
    QTest::keyClick(Main().windowHandle(), Qt::Key_F6);
    ASSERT_TRUE(HasFocusSoon(results));
    EXPECT_EQ(framed(forces), std::pair(false, false));
    EXPECT_EQ(framed(results), std::pair(true, true));
}

// Delete takes the selected group only where the keyboard is in the forces pane that
// shows it selected: not in the results pane, nor in a window of figures.
TEST_F(Panes, DeleteActsOnlyOnTheSelectionOfThePaneWithTheKeyboard)
{
    const CRace& zorg = *document->battle.Races().races[0];
    struct Case {
        const char* where;
        std::function<void()> go;
        bool deletes;
    };
    const Case cases[] = {
        {"the results pane", [this] { QTest::keyClick(Main().windowHandle(), Qt::Key_F6); }, false},
        {"a window of figures", [this] { Trigger(Main(), "distribution"); }, false},
        {"the forces pane",
         [this] {
             Main().ActivateWindow(window);
             forces->setFocus();
         },
         true},
    };
    for (const Case& c : cases) {
        ClickRow(1);
        ASSERT_TRUE(HasSelection(document->battle, document->selection));
        c.go();
        QApplication::processEvents();
        const int groups = zorg.groupCount;
        EXPECT_EQ(ActionNamed(Main(), "groupsDelete")->isEnabled(), c.deletes) << c.where;
        QTest::keyClick(Main().windowHandle(), Qt::Key_Delete);
        EXPECT_EQ(zorg.groupCount, c.deletes ? groups - 1 : groups) << c.where;
    }
}

} // namespace
