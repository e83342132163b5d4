// The main window as a person sees it: menus, toolbar, status bar, document windows.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "app/helpwindow.h"
#include "app/simulationsdlg.h"
#include "model/version.h"
#include "tests/guitest.h"

namespace {

using namespace guitest;

const QString kSkirmish = QStringLiteral(SKIRMA_EXAMPLES "/skirmish.txt");

// The visible items of a menu: "text | status text", "-" for a separator.
QStringList Items(QMainWindow& window, const QStringList& menu)
{
    QStringList items;
    QAction* found = MenuAction(window, menu);
    if (found == nullptr || found->menu() == nullptr)
        return {"no menu " + menu.join(" > ")};
    for (QAction* action : found->menu()->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            items << QStringLiteral("-");
        else
            items << action->text() + " | " + action->statusTip();
    }
    return items;
}

// The toolbar from left to right: the status text of each button, "-" for a separator.
QStringList ToolBarEntries(QToolBar& bar)
{
    QStringList entries;
    for (QAction* action : bar.actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->statusTip());
    return entries;
}

QStringList EnabledButtons(QToolBar& bar)
{
    QStringList enabled;
    for (QAction* action : bar.actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << ItemText(action);
    return enabled;
}

class MainWindow : public AppTest {
protected:
    QToolBar* ToolBar() { return Find<QToolBar>(Main(), "toolBar"); }
};

TEST_F(MainWindow, WithoutADocumentShowsFileViewAndHelp)
{
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator");
    EXPECT_EQ(MenuTitles(Main()), (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(
        Items(Main(), {"&File"}),
        (QStringList{"&New\tCtrl+N | Create a new document", "&Open...\tCtrl+O | Open an existing document",
                     "-", "Recent File | Open this document", "-",
                     "E&xit | Quit the application; prompts to save documents"}));
    EXPECT_FALSE(MenuAction(Main(), {"&File", "Recent File"})->isEnabled());
    EXPECT_EQ(Items(Main(), {"&View"}),
              (QStringList{"&Font | Change the display font", "&Toolbar | Show or hide the toolbar",
                           "&Status Bar | Show or hide the status bar"}));
    EXPECT_EQ(Items(Main(), {"&Help"}),
              (QStringList{"&Contents\tF1 | Open the user guide", "-",
                           "&About Skirma... | Display program information, version number and copyright"}));

    QToolBar& bar = *ToolBar();
    EXPECT_EQ(ToolBarEntries(bar),
              (QStringList{"Create a new document", "Open an existing document", "Save the active document",
                           "-", "Cut the selection and put it on the Clipboard",
                           "Copy the active pane and put it on the Clipboard", "Insert Clipboard contents",
                           "-", "Begin battle simulations", "-",
                           "Display program information, version number and copyright"}));
    EXPECT_EQ(EnabledButtons(bar), (QStringList{"&New", "&Open...", "&About Skirma..."}));
    EXPECT_FALSE(bar.isMovable());
    EXPECT_FALSE(bar.isFloatable());
    for (QAction* action : bar.actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << ItemText(action).toStdString();

    EXPECT_EQ(Find<QLabel>(*Main().statusBar(), "Ready")->text(), "Ready");
    EXPECT_TRUE(Main().statusBar()->currentMessage().isEmpty());
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        EXPECT_EQ(Find<QLabel>(*Main().statusBar(), name)->text(), name);
    }
}

TEST_F(MainWindow, WithADocumentShowsEveryMenu)
{
    Open(kSkirmish);
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - skirmish.txt[*]");
    EXPECT_FALSE(Main().isWindowModified());
    EXPECT_EQ(MenuTitles(Main()),
              (QStringList{"&File", "&Edit", "&View", "&Battle", "&Forces", "&Window", "&Help"}));
    EXPECT_EQ(
        Items(Main(), {"&File"}).mid(0, 6),
        (QStringList{"&New\tCtrl+N | Create a new document", "&Open...\tCtrl+O | Open an existing document",
                     "&Close | Close the active document", "&Save\tCtrl+S | Save the active document",
                     "Save &As... | Save the active document with a new name", "-"}));
    EXPECT_EQ(Items(Main(), {"&File"}).mid(6).join(", ").toStdString(),
              "&1 " + CRecentFileList::Abbreviate(kSkirmish).toStdString() +
                  " | Open this document, -, E&xit | Quit the application; prompts to save documents");
    EXPECT_EQ(Items(Main(), {"&Edit"}),
              (QStringList{"&Undo\tCtrl+Z | Undo the last action", "-",
                           "Cu&t\tCtrl+X | Cut the selection and put it on the Clipboard",
                           "&Copy\tCtrl+C | Copy the active pane and put it on the Clipboard",
                           "&Paste\tCtrl+V | Insert Clipboard contents"}));
    EXPECT_EQ(
        Items(Main(), {"&Battle"}),
        (QStringList{"&Clear Statistics | Clears the statics from previous battles", "-",
                     "&Fight... | Begin battle simulations",
                     "&Detailed Fight... | Begin a detailed battle simulation", "-",
                     "Dis&tribution | Show the distribution of the ships left and the survival intervals",
                     "&Exact Odds | Compute the exact odds of a small battle instead of fighting it",
                     "S&weep... | Fight the battle for each value of one field of a group",
                     "F&ind... | What do I need? Find the value of a group's field that meets a goal"}));
    EXPECT_EQ(Items(Main(), {"&Forces"}),
              (QStringList{"&Races | Information about races in battle",
                           "&Ships | Information about ships in battle", "&Groups | "}));
    EXPECT_EQ(Items(Main(), {"&Forces", "&Groups"}),
              (QStringList{"&New | Add a new group of ships", "&Edit | Edit an existing group of ships",
                           "&Delete | Delete an existing group of ships"}));
    EXPECT_EQ(Items(Main(), {"&Window"}).mid(0, 4),
              (QStringList{"&New Window | Open another window for the active document",
                           "&Cascade | Arrange windows so they overlap",
                           "&Tile | Arrange windows as non-overlapping tiles",
                           "&Arrange Icons | Arrange icons at the bottom of the window"}));

    for (const char* item : {"&Undo", "Cu&t", "&Paste"})
        EXPECT_FALSE(MenuAction(Main(), {"&Edit", item})->isEnabled()) << item;
    EXPECT_TRUE(MenuAction(Main(), {"&Edit", "&Copy"})->isEnabled()) << "copies the active pane";
    EXPECT_FALSE(MenuAction(Main(), {"&Forces", "&Groups", "&Edit"})->isEnabled()) << "nothing selected";
    EXPECT_FALSE(MenuAction(Main(), {"&Forces", "&Groups", "&Delete"})->isEnabled());
    for (QStringList item : {QStringList{"&Battle", "&Fight..."},
                             {"&Battle", "&Clear Statistics"},
                             {"&Forces", "&Races"},
                             {"&Forces", "&Groups", "&New"},
                             {"&File", "&Save"}})
        EXPECT_TRUE(MenuAction(Main(), item)->isEnabled()) << item.join(">").toStdString();
    EXPECT_EQ(EnabledButtons(*ToolBar()),
              (QStringList{"&New", "&Open...", "&Save", "&Copy", "&Fight...", "&About Skirma..."}));

    Choose(Main(), {"&File", "&Close"});
    DeleteClosedWindows();
    EXPECT_EQ(MenuTitles(Main()), (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator");
    EXPECT_TRUE(app.Documents().empty());
}

TEST_F(MainWindow, AboutShowsTheProgramAndItsVersion)
{
    QStringList texts;
    QString title;
    modals.Answer([&](QDialog& dialog) {
        title = dialog.windowTitle();
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        dialog.accept();
    });
    Choose(Main(), {"&Help", "&About Skirma..."});
    EXPECT_EQ(title, "About Skirma");
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Orvane Battle Simulator Version %1").arg(kSkirmaVersion));
}

TEST_F(MainWindow, PrintUndoCutAndPasteKeysDoNothing)
{
    CSkirmaDoc* document = Open(kSkirmish);
    QWidget* pane = Main().ActiveWindow()->ForcesView();
    pane->setFocus();
    for (const char* keys :
         {"Ctrl+P", "Ctrl+Z", "Alt+Backspace", "Ctrl+X", "Shift+Del", "Ctrl+V", "Shift+Ins"})
        QTest::keySequence(pane, QKeySequence(keys));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(document->battle.Races().raceCount, 3);
    EXPECT_EQ(Main().DocumentWindows().size(), 1u);
}

TEST_F(MainWindow, ToolbarAndStatusBarHideAndComeBack)
{
    QAction* toolBar = MenuAction(Main(), {"&View", "&Toolbar"});
    QAction* statusBar = MenuAction(Main(), {"&View", "&Status Bar"});
    ASSERT_TRUE(toolBar->isCheckable() && toolBar->isChecked());
    ASSERT_TRUE(statusBar->isCheckable() && statusBar->isChecked());
    const QRect toolBarPlace = ToolBar()->geometry();
    const QRect statusBarPlace = Main().statusBar()->geometry();

    toolBar->trigger();
    statusBar->trigger();
    EXPECT_FALSE(toolBar->isChecked());
    EXPECT_FALSE(ToolBar()->isVisible());
    EXPECT_FALSE(Main().statusBar()->isVisible());

    toolBar->trigger();
    statusBar->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(toolBar->isChecked());
    EXPECT_TRUE(ToolBar()->isVisible());
    EXPECT_TRUE(Main().statusBar()->isVisible());
    EXPECT_EQ(ToolBar()->geometry(), toolBarPlace);
    EXPECT_EQ(Main().statusBar()->geometry(), statusBarPlace);
}

TEST_F(MainWindow, ADocumentWindowHasTwoPanesOfEqualHeight)
{
    Open(kSkirmish);
    CSkirmaSplitter* window = Main().ActiveWindow();
    ASSERT_NE(window, nullptr);
    auto* splitter = Find<QSplitter>(*window, "panes");
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(0), window->ForcesView());
    EXPECT_EQ(splitter->widget(1), window->ResultView());
    const QList<int> sizes = splitter->sizes();
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1);

    QSplitterHandle* bar = splitter->handle(1);
    const QPoint from = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, from + QPoint(0, 40));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(0, 40));
    EXPECT_GT(splitter->sizes()[0], sizes[0]);
    EXPECT_LT(splitter->sizes()[1], sizes[1]);
}

TEST_F(MainWindow, NewWindowNumbersTheWindowsAndSharesTheSelection)
{
    CSkirmaDoc* document = Open(kSkirmish);
    CSkirmaSplitter* first = Main().ActiveWindow();
    Choose(Main(), {"&Window", "&New Window"});
    CSkirmaSplitter* second = Main().ActiveWindow();
    ASSERT_NE(first, second);
    EXPECT_EQ(ShownTitle(*first), "skirmish.txt:1");
    EXPECT_EQ(ShownTitle(*second), "skirmish.txt:2");
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - skirmish.txt[*]");
    EXPECT_EQ(&second->Document(), document);
    EXPECT_EQ(app.Documents().size(), 1u);

    QMenu* windowMenu = MenuAction(Main(), {"&Window"})->menu();
    emit windowMenu->aboutToShow();
    EXPECT_EQ(Items(Main(), {"&Window"}).mid(4), (QStringList{"-", "&1 skirmish.txt:1 | Activate this window",
                                                              "&2 skirmish.txt:2 | Activate this window"}));
    EXPECT_TRUE(MenuAction(Main(), {"&Window", "&2 skirmish.txt:2"})->isChecked());

    // A click on the first group of the second race (row 7), in the first window.
    first->ForcesView()->viewport()->repaint(); // the metrics of the font come from drawing
    const int line = first->ForcesView()->Table().Metrics().height;
    QTest::mouseClick(first->ForcesView()->viewport(), Qt::LeftButton, {}, QPoint(30, 7 * line + line / 2));
    EXPECT_EQ(document->battle.selectedRace, 1);
    EXPECT_EQ(document->battle.selectedGroup, 0);
    for (CSkirmaSplitter* window : {first, second}) {
        const CRecordingCanvas canvas = Record(*window->ForcesView());
        ASSERT_EQ(canvas.inverted.size(), 1u);
        EXPECT_EQ(canvas.inverted[0].top, 7 * 13);
    }
    Main().ActivateWindow(second);
    EXPECT_TRUE(MenuAction(Main(), {"&Forces", "&Groups", "&Delete"})->isEnabled());

    second->close();
    DeleteClosedWindows();
    EXPECT_EQ(ShownTitle(*first), "skirmish.txt");
    EXPECT_EQ(app.Documents().size(), 1u);
}

TEST_F(MainWindow, F6MovesTheFocusBetweenThePanes)
{
    Open(kSkirmish);
    CSkirmaSplitter* window = Main().ActiveWindow();
    Main().activateWindow();
    window->ForcesView()->setFocus();
    QTest::keyClick(window->ForcesView(), Qt::Key_F6);
    EXPECT_TRUE(window->ResultView()->hasFocus());
    QTest::keyClick(window->ResultView(), Qt::Key_F6);
    EXPECT_TRUE(window->ForcesView()->hasFocus());
    QTest::keyClick(window->ForcesView(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(window->ResultView()->hasFocus());
}

TEST_F(MainWindow, OpeningAnOpenFileBringsItsWindowToTheFront)
{
    CSkirmaDoc* document = Open(kSkirmish);
    CSkirmaSplitter* window = Main().ActiveWindow();
    modals.AnswerBox(QMessageBox::No); // no ship import
    app.FileNew();
    EXPECT_NE(Main().ActiveWindow(), window);
    EXPECT_EQ(app.OpenDocumentFile(kSkirmish), document);
    EXPECT_EQ(Main().ActiveWindow(), window);
    EXPECT_EQ(app.Documents().size(), 2u);
}

// A file that cannot be read, or holds no battle, opens no document and does not join
// the recent files (so Save cannot overwrite a picture with an empty battle).
TEST_F(MainWindow, AFileWithoutABattleIsReportedAndOpensNothing)
{
    const QString missing = config.filePath("no such battle.txt");
    const QString picture = config.filePath("picture.png");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    file.close();
    const struct Case {
        QString path, message;
    } cases[] = {
        {missing, "The battle file " + missing + " cannot be read: No such file or directory."},
        {picture, "File " + picture + " holds no battle: no race, ship design or group was found."},
        {"/dev/zero", "The battle file /dev/zero cannot be read: File too large."},
    };
    for (const Case& c : cases) {
        QString text;
        modals.AnswerBox(QMessageBox::Ok, &text);
        EXPECT_EQ(app.OpenDocumentFile(c.path), nullptr);
        modals.ExpectAllAnswered();
        EXPECT_EQ(text, c.message);
    }
    EXPECT_TRUE(Main().DocumentWindows().empty());
    EXPECT_TRUE(app.Documents().empty());
    EXPECT_TRUE(app.RecentFiles().Paths().isEmpty());
}

TEST_F(MainWindow, ToolbarButtonsSayWhatTheyDo)
{
    Open(kSkirmish);
    QToolBar& bar = *ToolBar();
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            continue;
        EXPECT_EQ(action->toolTip(), action->statusTip().section(". ", 0, 0))
            << ItemText(action).toStdString();
    }
    QWidget* fight = bar.widgetForAction(MenuAction(Main(), {"&Battle", "&Fight..."}));
    ASSERT_NE(fight, nullptr);
    const QPoint at = fight->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, fight->mapToGlobal(at));
    QApplication::sendEvent(fight, &hover);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), "Begin battle simulations");
    QToolTip::hideText();
}

TEST_F(MainWindow, RepeatedPressesOfASharedMnemonicReachEachOfItsMenus)
{
    Open(kSkirmish);
    Main().ActiveWindow()->ForcesView()->setFocus();
    // Keys go where the keyboard is: the open menu, or the pane.
    auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup != nullptr ? popup : QApplication::focusWidget(), static_cast<Qt::Key>(key),
                        modifiers);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr ? menu->title() : QStringLiteral("none");
    };
    EXPECT_EQ(press(Qt::Key_F, Qt::AltModifier), "&File");
    EXPECT_EQ(press(Qt::Key_F, Qt::AltModifier), "&Forces");
    EXPECT_EQ(press(Qt::Key_F, Qt::AltModifier), "&File");
    EXPECT_EQ(press(Qt::Key_F), "&Forces") << "the letter alone, in a menu that has no item of it";
    EXPECT_EQ(press(Qt::Key_F), "&File");
    press(Qt::Key_Escape);
    EXPECT_EQ(press(Qt::Key_Escape), "none");
    EXPECT_EQ(press(Qt::Key_F, Qt::AltModifier), "&File") << "a new start at the first";
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(press(Qt::Key_B, Qt::AltModifier), "&Battle") << "a mnemonic of its own";
    modals.Cancel<CSimulationsDlg>();
    EXPECT_EQ(press(Qt::Key_F), "none") << "an item that has the letter takes it: Fight";
}

TEST_F(MainWindow, F1ShowsTheUserGuideWithEveryColumn)
{
    Open(kSkirmish);
    CSkirmaSplitter* window = Main().ActiveWindow();
    QTest::keyClick(window->ForcesView(), Qt::Key_F1);
    CHelpWindow* help = TopLevel<CHelpWindow>();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Skirma Help");
    // The guide beside the program: in the build folder, the sources' own.
    const QUrl source = Find<QTextBrowser>(*help, "guide")->source();
    EXPECT_TRUE(source.isLocalFile()) << source.toString().toStdString();
    EXPECT_EQ(QFileInfo(source.toLocalFile()).canonicalFilePath(),
              QFileInfo(SKIRMA_EXAMPLES "/../docs/guide.md").canonicalFilePath());
    const QString guide = Find<QTextBrowser>(*help, "guide")->toPlainText();
    EXPECT_TRUE(guide.startsWith("Skirma user guide")) << guide.left(80).toStdString();
    for (const char* topic : {"Setting up a battle from your turn report", "Reading the results"})
        EXPECT_TRUE(guide.contains(topic)) << topic;
    // Every heading of both panes is explained, in a line of its own table.
    for (CTableView* pane :
         {static_cast<CTableView*>(window->ForcesView()), static_cast<CTableView*>(window->ResultView())}) {
        CRecordingCanvas headings;
        pane->DrawHeadingsOn(headings);
        for (const CRecordingCanvas::Text& heading : headings.texts)
            EXPECT_TRUE(guide.contains("\n" + QString::fromStdString(heading.text) + "\n"))
                << pane->objectName().toStdString() << ": " << heading.text;
    }
    help->close();
    Choose(Main(), {"&Help", "&Contents"});
    EXPECT_EQ(TopLevel<CHelpWindow>(), help);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(MainWindow, IconsAreDrawnForScaledScreens)
{
    Open(kSkirmish);
    for (QAction* action : ToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        const QList<QSize> sizes = action->icon().availableSizes();
        for (const QSize size : {QSize(16, 15), QSize(24, 23), QSize(32, 30)})
            EXPECT_TRUE(sizes.contains(size)) << ItemText(action).toStdString() << " " << size.width();
    }
    // At twice the scale the toolbar shows the image drawn for it, not the small one enlarged.
    const QIcon fight = MenuAction(Main(), {"&Battle", "&Fight..."})->icon();
    QImage shown =
        fight.pixmap(QSize(16, 15), 2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    shown.setDevicePixelRatio(1.0);
    EXPECT_EQ(shown, QImage(":/toolbar/fight@2x.png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
    for (const QIcon& icon : {Main().windowIcon(), Main().ActiveWindow()->windowIcon()})
        EXPECT_EQ(icon.availableSizes(),
                  (QList<QSize>{QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
}

} // namespace
