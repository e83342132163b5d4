// The windows in the main window's workspace: how Tile and Cascade arrange them, the
// title and its modified mark, and windows of figures that fit what they show.
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include "app/distributionwindow.h"
#include "app/figureswindow.h"
#include "battle/battle.h"
#include "random/battlerandom.h"
#include "tests/guitest.h"
#include "textio/messagetext.h"
#include "textio/writer.h"

namespace {

using namespace guitest;

class Workspace : public ExampleTest {
protected:
    QRect Area() { return Find<QMdiArea>(Main(), "documentArea")->viewport()->rect(); }

    std::vector<QMdiSubWindow*> Shown()
    {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* window : Find<QMdiArea>(Main(), "documentArea")->subWindowList())
            if (window->isVisible())
                shown.push_back(window);
        return shown;
    }

    // Two new documents beside the example, and its Distribution window.
    void OpenFourWindows()
    {
        for (int i = 0; i < 2; ++i) {
            modals.AnswerBox(QMessageBox::No);
            app.FileNew();
        }
        Main().ActivateWindow(window);
        Trigger(Main(), "distribution");
        QApplication::processEvents();
        ASSERT_EQ(Shown().size(), 4u);
    }

    void ExpectInsideTheWorkspace(const char* arrangement)
    {
        for (QMdiSubWindow* shown : Shown())
            EXPECT_TRUE(Area().contains(shown->geometry()))
                << arrangement << ": " << ShownTitle(*shown).toStdString() << " at " << shown->x() << ","
                << shown->y() << " " << shown->width() << "x" << shown->height();
    }
};

// Tile and Cascade arrange the windows inside the workspace as it is; the main window
// keeps its size, maximized or not, and Cascade gives each window the room its content
// wants as far as the workspace has it.
TEST_F(Workspace, TileAndCascadeArrangeInsideTheWorkspace)
{
    OpenFourWindows();
    const QSize normal = Main().size();
    for (const char* arrangement : {"tile", "cascade"}) {
        Trigger(Main(), arrangement);
        QApplication::processEvents();
        EXPECT_EQ(Main().size(), normal) << arrangement;
        ExpectInsideTheWorkspace(arrangement);
    }
    for (QMdiSubWindow* shown : Shown())
        EXPECT_GE(shown->width(), std::min(shown->sizeHint().width(), Area().width() / 2))
            << "cascaded " << ShownTitle(*shown).toStdString();

    Main().showMaximized();
    QApplication::processEvents();
    const QSize maximized = Main().size();
    Trigger(Main(), "tile");
    QApplication::processEvents();
    EXPECT_EQ(Main().size(), maximized);
    ExpectInsideTheWorkspace("tile, maximized");
    Main().showNormal();
    QApplication::processEvents();
    EXPECT_EQ(Main().size(), normal);
}

// The modified mark stays in the main title and in the Window menu while a window of
// figures of the document is active; a maximized window does not repeat the name.
TEST_F(Workspace, TheTitleNamesTheDocumentOnceWithItsMark)
{
    document->selection.race = 0;
    document->selection.group = 0;
    document->UpdateAllViews();
    Trigger(Main(), "groupsDelete");
    ASSERT_TRUE(document->IsModified());
    Trigger(Main(), "distribution");
    ASSERT_NE(Main().ActiveFiguresWindow(), nullptr);
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - skirmish.txt[*]");
    EXPECT_TRUE(Main().isWindowModified());
    ASSERT_NE(WindowEntry(Main(), 2), nullptr);
    EXPECT_EQ(WindowEntry(Main(), 2)->text(), "&2 skirmish.txt* - Distribution");

    for (QMdiSubWindow* shown : {static_cast<QMdiSubWindow*>(window), Shown().back()}) {
        Main().ActivateWindow(shown);
        shown->showMaximized();
        QApplication::processEvents();
        EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - skirmish.txt[*]");
        EXPECT_TRUE(Main().isWindowModified());
        EXPECT_TRUE(shown->isWindowModified()) << "its own title bar shows its mark";
    }
    window->showNormal();
    Main().ActivateWindow(window);
    QApplication::processEvents();
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - skirmish.txt[*]");
    Trigger(Main(), "undo");
    EXPECT_FALSE(Main().isWindowModified());
    EXPECT_EQ(ShownTitle(*Shown().back()), "skirmish.txt - Distribution");
}

// A battle of many races in a large font: the Distribution window shows every race's
// row whole, and its text of a group without battles is never cut.
TEST_F(Workspace, TheDistributionWindowFitsEveryRaceInALargeFont)
{
    CBattleRandom random;
    CBattle many(random);
    for (int r = 0; r < MAX_RACE; ++r) {
        const std::string name = "Race" + std::to_string(r + 1);
        many.AddRace(name, CStderrMessageSink::Instance());
        many.AddShipType({"Ship", name, 1, 1, 1, 1, 0});
        many.CreateGroup(r, {10, "Ship", 1, 1, 1, 1, std::nullopt, 0}, CStderrMessageSink::Instance());
    }
    const QString path = config.filePath("many.txt");
    ASSERT_TRUE(WriteBattleFile(many, path.toStdString()));
    ASSERT_NE(Open(path), nullptr);
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPixelSize(22);
    Main().SetDisplayFont(large);
    Trigger(Main(), "distribution");
    auto* figures = qobject_cast<CDistributionWindow*>(Main().ActiveFiguresWindow());
    ASSERT_NE(figures, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(Area().contains(figures->geometry()));

    const auto* survival = Find<QTableWidget>(*figures, "survival");
    ASSERT_EQ(survival->rowCount(), MAX_RACE);
    int rows = survival->horizontalHeader()->height();
    for (int r = 0; r < MAX_RACE; ++r)
        rows += survival->rowHeight(r);
    EXPECT_GE(survival->height(), rows) << "every row, none squeezed";
    EXPECT_GE(survival->rowHeight(0), QFontMetrics(large).height());
    EXPECT_GE(survival->width(), survival->horizontalHeader()->length());
    // The window scrolls to what it cannot show at once.
    const auto* content = Find<QScrollArea>(*figures, "content");
    EXPECT_GE(content->verticalScrollBar()->maximum() + content->viewport()->height(),
              survival->geometry().bottom());

    const auto* state = Find<QLabel>(*figures, "state");
    EXPECT_TRUE(state->wordWrap());
    EXPECT_GE(state->height(), state->heightForWidth(state->width()));
}

} // namespace
