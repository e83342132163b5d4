// The forces and results panes of a document window: what they draw, their extents,
// and the selection that a click makes.
#include <QFontDialog>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/guitest.h"

namespace {

using namespace guitest;

using Panes = PanesTest;

TEST_F(Panes, TheExampleFileInBothPanes)
{
    const CRecordingCanvas drawn = Record(*forces);
    EXPECT_EQ(drawn.RowTexts(0), (std::vector<std::string>{"Zorg Groups"}));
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
    EXPECT_EQ(drawn.texts.size(), 3u + 10 * 8);
    EXPECT_TRUE(drawn.inverted.empty());

    const CRecordingCanvas summary = Record(*results);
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
    const QFontMetrics metrics(app.DisplayFont(), forces->viewport());
    EXPECT_EQ(forces->Extent(), QSize(136 * metrics.averageCharWidth() + 10, 16 * metrics.height()));
    EXPECT_EQ(results->Extent(), QSize(84 * metrics.averageCharWidth() + 10, 4 * metrics.height()));
    QScrollBar* bar = forces->horizontalScrollBar();
    EXPECT_EQ(bar->pageStep(), forces->Extent().width() / 10);
    EXPECT_EQ(bar->singleStep(), forces->Extent().width() / 100);
    EXPECT_EQ(bar->maximum(), std::max(0, forces->Extent().width() - forces->viewport()->width()));
}

TEST_F(Panes, AClickSelectsAGroupInEveryWindowAndElsewhereClearsIt)
{
    QSignalSpy redraws(document, &CSkirmaDoc::viewsUpdated);
    ClickRow(8); // Xan's second group: Bastion
    EXPECT_EQ(document->battle.selectedRace, 1);
    EXPECT_EQ(document->battle.selectedGroup, 1);
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_TRUE(MenuAction(Main(), {"&Forces", "&Groups", "&Edit"})->isEnabled());
    CRecordingCanvas drawn = Record(*forces);
    ASSERT_EQ(drawn.inverted.size(), 1u);
    EXPECT_EQ(drawn.inverted[0].top, 8 * 13);
    EXPECT_EQ(drawn.inverted[0].bottom, 9 * 13);
    EXPECT_EQ(drawn.inverted[0].left, 0);
    EXPECT_EQ(drawn.inverted[0].right, forces->viewport()->width());

    for (int row : {6, 5, 40}) { // a heading, a blank row, below the table
        ClickRow(8);
        ClickRow(row);
        EXPECT_FALSE(document->battle.HasSelection()) << "row " << row;
        EXPECT_TRUE(Record(*forces).inverted.empty());
        EXPECT_FALSE(MenuAction(Main(), {"&Forces", "&Groups", "&Edit"})->isEnabled());
        EXPECT_FALSE(MenuAction(Main(), {"&Forces", "&Groups", "&Delete"})->isEnabled());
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
    EXPECT_EQ(document->battle.selectedRace, 2);
    EXPECT_EQ(document->battle.selectedGroup, 1);
    const CRecordingCanvas drawn = Record(*forces);
    ASSERT_EQ(drawn.inverted.size(), 1u);
    EXPECT_EQ(drawn.inverted[0].right, forces->viewport()->width()) << "the band ends at the client width";
}

TEST_F(Panes, ADoubleClickOnAHeadingOpensNothing)
{
    ClickRow(0, true);
    EXPECT_FALSE(document->battle.HasSelection());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Panes, DeleteRemovesTheSelectedGroupAndSelectsTheNext)
{
    ClickRow(1);
    Choose(Main(), {"&Forces", "&Groups", "&Delete"});
    const CRace& zorg = *document->battle.raceTable.races[0];
    ASSERT_EQ(zorg.groupCount, 3);
    EXPECT_EQ(zorg.groups[0]->typeName, "Cruiser");
    EXPECT_EQ(document->battle.selectedGroup, 0) << "the former second group is selected";
    EXPECT_EQ(Record(*forces).RowTexts(1)[1], "Cruiser");
    EXPECT_EQ(Record(*results).RowTexts(1)[2], "17") << "the results pane follows";
    EXPECT_EQ(forces->Extent().height(), 15 * QFontMetrics(app.DisplayFont(), forces->viewport()).height());

    ClickRow(3); // Zorg's last group: Hauler
    Choose(Main(), {"&Forces", "&Groups", "&Delete"});
    EXPECT_EQ(zorg.groupCount, 2);
    EXPECT_FALSE(document->battle.HasSelection()) << "no group follows the last one";
    EXPECT_FALSE(MenuAction(Main(), {"&Forces", "&Groups", "&Delete"})->isEnabled());
    EXPECT_TRUE(Record(*forces).inverted.empty());
}

TEST_F(Panes, AFontChangeRepaintsAtOnceAndMeasuresAtTheNextUpdate)
{
    const QSize before = forces->Extent();
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPixelSize(24);
    modals.Answer<QFontDialog>([chosen](QFontDialog& dialog) {
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    Choose(Main(), {"&View", "&Font"});
    EXPECT_EQ(app.DisplayFont().pixelSize(), 24);
    EXPECT_EQ(app.DisplayFont().family(), "DejaVu Sans Mono");
    EXPECT_EQ(forces->Extent(), before) << "measured again only at the next update";

    Choose(Main(), {"&Battle", "&Clear Statistics"});
    const QFontMetrics metrics(app.DisplayFont(), forces->viewport());
    EXPECT_EQ(forces->Extent(), QSize(136 * metrics.averageCharWidth() + 10, 16 * metrics.height()));
    EXPECT_NE(forces->Extent(), before);
}

TEST_F(Panes, ForcesCommandsRedrawAsTheirTableSays)
{
    // Every editor here is cancelled.
    QSignalSpy redraws(document, &CSkirmaDoc::viewsUpdated);
    auto chooseClosing = [&](const QStringList& item) {
        RunUntil([] { return QApplication::activeModalWidget() == nullptr; }, 100);
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        Choose(Main(), item);
    };
    chooseClosing({"&Forces", "&Races"});
    EXPECT_EQ(redraws.count(), 1) << "Races redraws whatever the dialog did";
    chooseClosing({"&Forces", "&Ships"});
    EXPECT_EQ(redraws.count(), 1) << "Ships never redraws";
    chooseClosing({"&Forces", "&Groups", "&New"});
    EXPECT_EQ(redraws.count(), 1) << "a cancelled group editor redraws nothing";
    ClickRow(1);
    EXPECT_EQ(redraws.count(), 2);
    chooseClosing({"&Forces", "&Groups", "&Edit"});
    EXPECT_EQ(redraws.count(), 2);
    modals.Cancel(); // the group editor that the double click opens
    ClickRow(1, true);
    EXPECT_EQ(document->battle.selectedGroup, 0) << "a double click keeps the group its first click selected";
}

TEST_F(Panes, CancelInTheFontDialogChangesNothing)
{
    const QFont before = app.DisplayFont();
    modals.Cancel<QFontDialog>();
    Choose(Main(), {"&View", "&Font"});
    EXPECT_EQ(app.DisplayFont(), before);
    EXPECT_EQ(app.FontDescription().height, 0);
}

} // namespace
