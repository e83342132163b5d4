// The main window as a person sees it: menus, toolbar, status bar, document windows.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "app/helpwindow.h"
#include "app/messageboxsink.h"
#include "app/simulationsdlg.h"
#include "base/version.h"
#include "tests/guitest.h"
#include "textio/messagetext.h"

namespace {

using namespace guitest;

// SKIRMA_EXAMPLES has to be a string literal, since the compiler joins it to the file name here.
// The tests below rely on what the file holds, such as its three races and the row on which the
// second race begins.
const QString kSkirmish = QStringLiteral(SKIRMA_EXAMPLES "/skirmish.txt");

// The menus that the menu bar shows, by their object names.
QStringList Menus(QMainWindow& window)
{
    // A visible entry without a menu is listed as "?" instead of being passed over, so a plain
    // action on the bar makes the comparison fail. The names come in the order of the bar.
    QStringList names;
    for (QAction* action : window.menuBar()->actions())
        if (action->isVisible())
            names << (action->menu() != nullptr ? action->menu()->objectName() : QStringLiteral("?"));
    return names;
}

// The visible items of the menu of the bar by their object names, "-" for a separator.
QStringList Items(QMainWindow& window, const QString& menuName)
{
    // Only a visible title counts, so a menu that exists but is hidden is reported as missing,
    // just as a person would find it.
    for (QAction* title : window.menuBar()->actions())
        if (title->isVisible() && title->menu() != nullptr && title->menu()->objectName() == menuName) {
            QStringList items;
            for (QAction* action : title->menu()->actions())
                if (action->isVisible())
                    items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
            return items;
        }
    // A list of this single text equals no expected list, and it names the menu in the failure
    // message.
    return {"no menu " + menuName};
}

// The toolbar from left to right: the action of each button, "-" for a separator.
QStringList ToolBarEntries(QToolBar& bar)
{
    QStringList entries;
    for (QAction* action : bar.actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return entries;
}

// The names of the enabled buttons from left to right. The order lets a caller compare only the
// beginning of the list, as with mid(0, 4) below, and leave the buttons after it open.
QStringList EnabledButtons(QToolBar& bar)
{
    QStringList enabled;
    for (QAction* action : bar.actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->objectName();
    return enabled;
}

class MainWindow : public AppTest {
protected:
    QToolBar* ToolBar() { return Find<QToolBar>(Main(), "toolBar"); }
};

// The state before a document exists: the menus that need one are hidden, while their toolbar
// buttons stay in place and are only disabled. The same menus and title have to come back when the
// last document closes, which WithADocumentShowsEveryMenu checks at its end.
TEST_F(MainWindow, WithoutADocumentShowsFileViewAndHelp)
{
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator");
    EXPECT_EQ(Menus(Main()), (QStringList{"fileMenu", "viewMenu", "helpMenu"}));
    EXPECT_EQ(Items(Main(), "fileMenu"),
              (QStringList{"fileNew", "fileOpen", "-", "recentFile", "-", "exit"}));
    // With no recent files the menu holds this one disabled item in their place. Once a file has
    // been opened, recentFile1 stands there instead.
    EXPECT_FALSE(ActionNamed(Main(), "recentFile")->isEnabled());
    EXPECT_EQ(Items(Main(), "viewMenu"), (QStringList{"font", "viewToolBar", "viewStatusBar"}));
    EXPECT_EQ(Items(Main(), "helpMenu"), (QStringList{"contents", "-", "about"}));

    QToolBar& bar = *ToolBar();
    EXPECT_EQ(ToolBarEntries(bar), (QStringList{"fileNew", "fileOpen", "fileSave", "-", "cut", "copy",
                                                "paste", "-", "fight", "-", "about"}));
    EXPECT_EQ(EnabledButtons(bar), (QStringList{"fileNew", "fileOpen", "about"}));
    EXPECT_FALSE(bar.isMovable());
    EXPECT_FALSE(bar.isFloatable());
    for (QAction* action : bar.actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->objectName().toStdString();

    // "Ready" is a label of its own and not a temporary message of the status bar, so
    // currentMessage() has to be empty at the same time.
    EXPECT_EQ(Find<QLabel>(*Main().statusBar(), "Ready")->text(), "Ready");
    EXPECT_TRUE(Main().statusBar()->currentMessage().isEmpty());
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        EXPECT_EQ(Find<QLabel>(*Main().statusBar(), name)->text(), name);
    }
}

// Every action can be found by its name, says what it does in the status bar, and
// the keys of the common ones are the platform's standard keys.
TEST_F(MainWindow, EveryActionHasANameAStatusTextAndItsKeys)
{
    Open(kSkirmish);
    for (QAction* action : Main().actions()) {
        EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
        EXPECT_FALSE(action->statusTip().isEmpty()) << action->objectName().toStdString();
    }
    // The platform's standard keys, and the usual ones where it has none or leaves
    // one out (a plain X11 desktop has none for Save As, and no Ctrl+Y for Redo).
    const auto standard = [](QKeySequence::StandardKey command, const QKeySequence& usual) {
        // The platform's list may be empty or may already hold the usual key. If Save As has no
        // standard key, the result is just Ctrl+Shift+S; if Copy already has Ctrl+C, nothing is
        // added.
        QList<QKeySequence> keys = QKeySequence::keyBindings(command);
        if (!keys.contains(usual))
            keys << usual;
        return keys;
    };
    // The keys that each action must have at least: the loop below asks only whether each one is
    // among the action's shortcuts, so further shortcuts are no failure. For the same reason it
    // does no harm if Ctrl+Y for redo is listed twice, once from the platform and once from here.
    const struct {
        const char* action;
        QList<QKeySequence> keys;
    } keys[] = {
        {"fileNew", standard(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N))},
        {"fileOpen", standard(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O))},
        {"fileSave", standard(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S))},
        {"fileSaveAs", standard(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))},
        {"print", standard(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P))},
        {"exit", standard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q))},
        {"undo", standard(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z))
                     << QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        {"redo", standard(QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))
                     << QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {"cut", standard(QKeySequence::Cut, QKeySequence(Qt::CTRL | Qt::Key_X))},
        {"copy", standard(QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_C))},
        {"paste", standard(QKeySequence::Paste, QKeySequence(Qt::CTRL | Qt::Key_V))},
        {"contents", standard(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1))},
        {"fight", {QKeySequence(Qt::Key_F5)}},
        {"detailedFight", {QKeySequence(Qt::SHIFT | Qt::Key_F5)}},
        {"distribution", {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {"sweep", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}},
        {"races", {QKeySequence(Qt::CTRL | Qt::Key_R)}},
        {"ships", {QKeySequence(Qt::CTRL | Qt::Key_T)}},
        {"groupsNew", {QKeySequence(Qt::CTRL | Qt::Key_G)}},
        {"groupsEdit", {QKeySequence(Qt::CTRL | Qt::Key_E)}},
        {"groupsDelete", {QKeySequence(Qt::Key_Delete)}},
        {"closeWindow", {QKeySequence(Qt::CTRL | Qt::Key_F4)}},
    };
    for (const auto& [name, sequences] : keys) {
        ASSERT_NE(ActionNamed(Main(), name), nullptr);
        const QList<QKeySequence> shortcuts = ActionNamed(Main(), name)->shortcuts();
        for (const QKeySequence& sequence : sequences)
            EXPECT_TRUE(shortcuts.contains(sequence))
                << name << " lacks " << sequence.toString().toStdString();
    }
    // No key is shared: it would do nothing, for being ambiguous.
    QList<QKeySequence> seen;
    // The list grows while it is checked, so the second owner of a key is the one reported, and an
    // action that lists the same key twice fails as well. A new action with a key already in use
    // fails here without being added to the table above.
    for (const QAction* action : Main().actions())
        for (const QKeySequence& sequence : action->shortcuts()) {
            EXPECT_FALSE(seen.contains(sequence))
                << action->objectName().toStdString() << " shares " << sequence.toString().toStdString();
            seen << sequence;
        }
}

// Save As and Redo answer their usual keys as a person presses them.
TEST_F(MainWindow, TheUsualKeysSaveAsAndRedo)
{
    CSkirmaDoc* document = Open(kSkirmish);
    ASSERT_NE(document, nullptr);
    QString title;
    // The answer has to be in place before the key is pressed, for the dialog is modal. It notes
    // the title, which also serves as the sign that the dialog came up, and rejects, so that no
    // file is chosen for writing.
    modals.Answer<QFileDialog>([&title](QFileDialog& dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    });
    QTest::keyClick(&Main(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(RunUntil([&title] { return !title.isEmpty(); })) << "Ctrl+Shift+S";
    EXPECT_EQ(title, "Save As");

    // Accepting the editor for a new group puts one command on the undo stack. The index counts
    // the commands in effect: 1 after the new group, 0 after Ctrl+Z and 1 again after Ctrl+Y.
    modals.Answer([](QDialog& dialog) { dialog.accept(); });
    Trigger(Main(), "groupsNew");
    ASSERT_EQ(document->UndoStack().index(), 1);
    // The dialog had the keyboard. Shortcuts of the main window work only while it is the active
    // window, so the test waits for that before it presses any key.
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    QTest::keyClick(&Main(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document->UndoStack().index(), 0) << "Ctrl+Z";
    QTest::keyClick(&Main(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document->UndoStack().index(), 1) << "Ctrl+Y";
}

TEST_F(MainWindow, WithADocumentShowsEveryMenu)
{
    Open(kSkirmish);
    // windowTitle() returns the title as it was set, with Qt's placeholder "[*]" still in it. On
    // the screen Qt shows an asterisk there while the window is modified, and nothing otherwise.
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - skirmish.txt[*]");
    EXPECT_FALSE(Main().isWindowModified());
    EXPECT_EQ(Menus(Main()), (QStringList{"fileMenu", "editMenu", "viewMenu", "battleMenu", "forcesMenu",
                                          "windowMenu", "helpMenu"}));
    EXPECT_EQ(Items(Main(), "fileMenu"),
              (QStringList{"fileNew", "fileOpen", "fileClose", "fileSave", "fileSaveAs", "exportPdf", "-",
                           "print", "printPreview", "-", "recentFile1", "-", "exit"}));
    // A menu is found by its name: no two share one.
    QStringList names;
    // Menus without a name are left out, since several of them would look like one shared name. A
    // set keeps each name once, so two menus of the same name make it smaller than the list.
    for (const QMenu* menu : Main().findChildren<QMenu*>())
        if (!menu->objectName().isEmpty())
            names << menu->objectName();
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size())
        << names.join(' ').toStdString();
    EXPECT_EQ(ActionNamed(Main(), "recentFile1")->text(), "&1 " + CRecentFileList::Abbreviate(kSkirmish));
    EXPECT_EQ(Items(Main(), "editMenu"), (QStringList{"undo", "redo", "-", "cut", "copy", "paste"}));
    EXPECT_EQ(Items(Main(), "battleMenu"), (QStringList{"clearStatistics", "-", "fight", "detailedFight", "-",
                                                        "distribution", "exactOdds", "sweep", "battleFind"}));
    EXPECT_EQ(Items(Main(), "forcesMenu"), (QStringList{"races", "ships", "groups"}));
    EXPECT_EQ(ItemNames(*MenuOf(Main(), "groupsNew")),
              (QStringList{"groupsNew", "groupsEdit", "groupsDelete"}));
    // Only the four fixed commands are compared here. The entries for the open windows follow
    // them, and NewWindowNumbersTheWindowsAndSharesTheSelection checks those.
    EXPECT_EQ(Items(Main(), "windowMenu").mid(0, 4),
              (QStringList{"newWindow", "closeWindow", "cascade", "tile"}));
    EXPECT_EQ(ActionNamed(Main(), "clearStatistics")->statusTip(),
              "Clears the statistics from previous battles");

    for (const char* name : {"undo", "redo", "cut"})
        EXPECT_FALSE(ActionNamed(Main(), name)->isEnabled()) << name;
    EXPECT_TRUE(ActionNamed(Main(), "copy")->isEnabled()) << "copies the active pane";
    EXPECT_FALSE(ActionNamed(Main(), "groupsEdit")->isEnabled()) << "nothing selected";
    EXPECT_FALSE(ActionNamed(Main(), "groupsDelete")->isEnabled());
    for (const char* name : {"fight", "clearStatistics", "races", "groupsNew", "fileSave", "print"})
        EXPECT_TRUE(ActionNamed(Main(), name)->isEnabled()) << name;
    // Cut lies between Save and Copy on the bar, so its absence from these four shows it disabled.
    // The buttons after Copy are left open.
    EXPECT_EQ(EnabledButtons(*ToolBar()).mid(0, 4), (QStringList{"fileNew", "fileOpen", "fileSave", "copy"}));

    Trigger(Main(), "fileClose");
    DeleteClosedWindows();
    EXPECT_EQ(Menus(Main()), (QStringList{"fileMenu", "viewMenu", "helpMenu"}));
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator");
    EXPECT_TRUE(app.Documents().empty());
}

// The dialog's labels are read while it is open, because its handler runs then, and compared
// afterwards. Labels without text, as one that shows a picture, are skipped; the count of three is
// asserted before the first is read, as an index past the end of the list would stop the program.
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
    Trigger(Main(), "about");
    EXPECT_EQ(title, "About Skirma");
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Orvane Battle Simulator Version %1").arg(kSkirmaVersion));
}

// Ctrl+P opens the print dialog: the printing tests try it.
TEST_F(MainWindow, CutAndUndoWithNothingDoneDoNothing)
{
    // The keys of undo, redo and cut are pressed on a fresh document, where these commands are
    // disabled. None may open a dialog, change the three races or close the window.
    CSkirmaDoc* document = Open(kSkirmish);
    QWidget* pane = Main().ActiveWindow()->ForcesView();
    pane->setFocus();
    for (const char* keys : {"Ctrl+Z", "Alt+Backspace", "Ctrl+Shift+Z", "Ctrl+X", "Shift+Del"})
        QTest::keySequence(pane, QKeySequence(keys));
    // Whatever the keys may have left in the event queue happens now, before the checks that
    // nothing did.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(document->battle.Races().raceCount, 3);
    EXPECT_EQ(Main().DocumentWindows().size(), 1u);
}

TEST_F(MainWindow, ToolbarAndStatusBarHideAndComeBack)
{
    QAction* toolBar = ActionNamed(Main(), "viewToolBar");
    QAction* statusBar = ActionNamed(Main(), "viewStatusBar");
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
    // Showing a bar again only requests a new layout, which is carried out through the event
    // queue. Without this call the places compared below could still be the old ones.
    QApplication::processEvents();
    EXPECT_TRUE(toolBar->isChecked());
    EXPECT_TRUE(ToolBar()->isVisible());
    EXPECT_TRUE(Main().statusBar()->isVisible());
    EXPECT_EQ(ToolBar()->geometry(), toolBarPlace);
    EXPECT_EQ(Main().statusBar()->geometry(), statusBarPlace);
}

// At the main window's default size, a document window (and Window > New Window)
// opens within the workspace at the size its tables need: every column of the forces
// and every row of both panes, the results pane no taller than its rows.
TEST_F(MainWindow, ADocumentWindowOpensAtTheSizeOfItsTables)
{
    // The offscreen screen is smaller than the default size would be on a desktop's.
    Main().resize(900, 700);
    Open(kSkirmish);
    Trigger(Main(), "newWindow");
    QApplication::processEvents();
    // The viewport's rect() starts at (0, 0), the origin from which the places of the document
    // windows inside it are measured.
    const QRect workspace = Find<QMdiArea>(Main(), "documentArea")->viewport()->rect();
    for (CSkirmaSplitter* window : Main().DocumentWindows()) {
        EXPECT_TRUE(workspace.contains(window->geometry())) << ShownTitle(*window).toStdString();
        // The casts give both panes one type, which a braced list in a loop needs.
        for (CTableView* pane : {static_cast<CTableView*>(window->ForcesView()),
                                 static_cast<CTableView*>(window->ResultView())}) {
            // A scroll bar whose maximum is 0 has nowhere to go: the whole table fits in that
            // direction.
            EXPECT_EQ(pane->horizontalScrollBar()->maximum(), 0) << pane->objectName().toStdString();
            EXPECT_EQ(pane->verticalScrollBar()->maximum(), 0) << pane->objectName().toStdString();
        }
        EXPECT_LE(window->ResultView()->height(), window->ResultView()->sizeHint().height());
        EXPECT_GT(window->ForcesView()->height(), window->ResultView()->height());
    }

    CSkirmaSplitter* window = Main().ActiveWindow();
    auto* splitter = Find<QSplitter>(*window, "panes");
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(0), window->ForcesView());
    EXPECT_EQ(splitter->widget(1), window->ResultView());
    const QList<int> sizes = splitter->sizes();

    // QSplitter numbers a handle by the widget after it, and handle 0 is always hidden. Handle 1
    // is therefore the bar between the forces at index 0 and the results at index 1.
    QSplitterHandle* bar = splitter->handle(1);
    const QPoint from = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, from + QPoint(0, 40));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(0, 40));
    // Only the direction is checked: dragging the bar 40 pixels down enlarges the upper pane and
    // shrinks the lower one. The exact amount may be limited by the smallest sizes of the panes.
    EXPECT_GT(splitter->sizes()[0], sizes[0]);
    EXPECT_LT(splitter->sizes()[1], sizes[1]);
}

// Two windows on one document: the titles are numbered only while there is more than one, and the
// main window's title stays without a number. The selection belongs to the document, so a click in
// one window marks the row in both and enables the commands in both. Closing one of the windows
// keeps the document open.
TEST_F(MainWindow, NewWindowNumbersTheWindowsAndSharesTheSelection)
{
    CSkirmaDoc* document = Open(kSkirmish);
    CSkirmaSplitter* first = Main().ActiveWindow();
    Trigger(Main(), "newWindow");
    CSkirmaSplitter* second = Main().ActiveWindow();
    ASSERT_NE(first, second);
    EXPECT_EQ(ShownTitle(*first), "skirmish.txt:1");
    EXPECT_EQ(ShownTitle(*second), "skirmish.txt:2");
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - skirmish.txt[*]");
    EXPECT_EQ(&second->Document(), document);
    EXPECT_EQ(app.Documents().size(), 1u);

    ASSERT_NE(WindowEntry(Main(), 2), nullptr);
    // mid(4) skips the four fixed commands, so the list starts at the separator before the window
    // entries.
    EXPECT_EQ(Items(Main(), "windowMenu").mid(4), (QStringList{"-", "window1", "window2"}));
    EXPECT_EQ(WindowEntry(Main(), 1)->text(), "&1 skirmish.txt:1");
    EXPECT_EQ(WindowEntry(Main(), 2)->text(), "&2 skirmish.txt:2");
    EXPECT_TRUE(WindowEntry(Main(), 2)->isChecked());

    // A click on the first group of the second race (row 7), in the first window.
    first->ForcesView()->viewport()->repaint(); // the metrics of the font come from drawing
    const int line = first->ForcesView()->Table().Metrics().height;
    // The click goes to the middle of the row, half a line below its top, so that rounding at the
    // edge cannot select a neighbour. Row 7 follows from the first race's title in row 0, its four
    // groups in rows 1 to 4, a blank row 5 and the second race's title in row 6.
    QTest::mouseClick(first->ForcesView()->viewport(), Qt::LeftButton, {}, QPoint(30, 7 * line + line / 2));
    EXPECT_EQ(document->selection.race, 1);
    EXPECT_EQ(document->selection.group, 0);
    for (CSkirmaSplitter* window : {first, second}) {
        const CRecordingCanvas canvas = Record(*window->ForcesView());
        ASSERT_EQ(canvas.inverted.size(), 1u);
        EXPECT_EQ(canvas.inverted[0].top, 7 * 13);
    }
    Main().ActivateWindow(second);
    EXPECT_TRUE(ActionNamed(Main(), "groupsDelete")->isEnabled());

    second->close();
    DeleteClosedWindows();
    EXPECT_EQ(ShownTitle(*first), "skirmish.txt");
    EXPECT_EQ(app.Documents().size(), 1u);
}

// With two panes F6 goes back and forth, and Shift+F6, the way backwards, arrives at the same
// other pane. The main window is activated first because hasFocus() is true only in the active
// window.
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

// Opening compares with the documents already open: the same document comes back and its window
// becomes the active one. The count of two is the example and the new battle; a second copy of the
// example would make it three.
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
    // The length is given because the data holds zero bytes, at the first of which a plain C
    // string would end: 8 + 4 + 4 = 16 bytes.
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
        // The box's text is stored in a variable made anew for each case, so a message of the case
        // before cannot pass for this one. ExpectAllAnswered tells a box that never came from one
        // with the wrong text.
        modals.AnswerBox(QMessageBox::Ok, &text);
        EXPECT_EQ(app.OpenDocumentFile(c.path), nullptr);
        modals.ExpectAllAnswered();
        EXPECT_EQ(text, c.message);
    }
    EXPECT_TRUE(Main().DocumentWindows().empty());
    EXPECT_TRUE(app.Documents().empty());
    EXPECT_TRUE(app.RecentFiles().Paths().isEmpty());
}

// The window makes the text of every message itself, through its translations; in
// English it is the text that skirma-cli shows, values holding "%1" taken as they are,
// for every code a kind may carry.
TEST(MessageBoxTexts, AreTheEnglishTextsOfEveryKind)
{
    // If the values were put in one after another with QString::arg, the "%1" inside "a%1" would
    // be taken for a place to fill and replaced by a later value. The place's file name and words
    // hold such marks for the same reason.
    const std::vector<std::string> values = {"a%1", "b%2", "c", "d"};
    const CMessagePlace place = {"f%1.txt", 12, "the %2 line"};
    std::vector<std::vector<int>> codes;
    // The loops run from 0 to the last enumerator, so the enumerations have to be numbered without
    // gaps. An enumerator added after the one named here is not tested until the bound is moved to
    // it.
    for (int thing = 0; thing <= static_cast<int>(NamedThing::CargoType); ++thing)
        for (int fault = 0; fault <= static_cast<int>(NameFault::HeadingWord); ++fault)
            for (int consequence = 0; consequence <= static_cast<int>(NameConsequence::NoCargo);
                 ++consequence)
                codes.push_back({thing, fault, consequence});
    // Each kind is combined with three places, none, one with words and one with empty words, and
    // with each triple of codes, also where a kind uses none of them. ImportShipData is the bound
    // here, as the last enumerators are above.
    for (int k = 0; k <= static_cast<int>(MessageKind::ImportShipData); ++k)
        for (const std::optional<CMessagePlace>& where :
             {std::optional<CMessagePlace>(), std::optional(place), std::optional(CMessagePlace{"g", 3, ""})})
            for (const std::vector<int>& coded : codes) {
                const CMessage message{static_cast<MessageKind>(k), values, where, coded};
                const std::string text = MessageText(message);
                EXPECT_EQ(CMessageBoxSink::Text(message).toStdString(), text) << k;
                EXPECT_EQ(text.find("()"), std::string::npos) << "a code without its words: " << text;
            }
}

TEST_F(MainWindow, ToolbarButtonsSayWhatTheyDo)
{
    Open(kSkirmish);
    QToolBar& bar = *ToolBar();
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            continue;
        // The tool tip is the status text up to the first ". ", without that full stop. A status
        // text of one sentence has no such mark and is compared whole.
        EXPECT_EQ(action->toolTip(), action->statusTip().section(". ", 0, 0))
            << action->objectName().toStdString();
    }
    QWidget* fight = bar.widgetForAction(ActionNamed(Main(), "fight"));
    ASSERT_NE(fight, nullptr);
    const QPoint at = fight->rect().center();
    // The event is sent straight to the button, so the test does not depend on a resting mouse
    // pointer or on the delay before a tool tip appears.
    QHelpEvent hover(QEvent::ToolTip, at, fight->mapToGlobal(at));
    QApplication::sendEvent(fight, &hover);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), "Begin battle simulations");
    QToolTip::hideText();
}

// File and Forces share the letter F, so each press goes on to the other one and from the last
// back to the first. Each step depends on the menu that the step before left open, so the presses
// cannot be reordered.
TEST_F(MainWindow, RepeatedPressesOfASharedMnemonicReachEachOfItsMenus)
{
    Open(kSkirmish);
    Main().ActiveWindow()->ForcesView()->setFocus();
    // Keys go where the keyboard is: the open menu, or the pane.
    auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup != nullptr ? popup : QApplication::focusWidget(), static_cast<Qt::Key>(key),
                        modifiers);
        // The popup is asked for again, as the key may have closed it or opened another one. The
        // title comes with its "&", and "none" means that no menu is open.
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
    // The last menu reached was File, so a cycle that went on would give Forces now. Getting File
    // shows that the Escapes ended it.
    EXPECT_EQ(press(Qt::Key_F, Qt::AltModifier), "&File") << "a new start at the first";
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(press(Qt::Key_B, Qt::AltModifier), "&Battle") << "a mnemonic of its own";
    // The next key starts Fight, which opens this modal dialog, so its cancelling has to be
    // arranged before the key is pressed.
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
    // Canonical paths are compared, without ".." and symbolic links, since the guide may be
    // reached by another path than the one written here. The checks of its text below show that it
    // was really loaded.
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
        // A heading has to fill a line of its own, as a table cell does in the plain text. Without
        // the line breaks a short one such as "L" would be found inside almost any word.
        for (const CRecordingCanvas::Text& heading : headings.texts)
            EXPECT_TRUE(guide.contains("\n" + QString::fromStdString(heading.text) + "\n"))
                << pane->objectName().toStdString() << ": " << heading.text;
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    // The key goes to the window and not to a chosen widget, so it takes the way of a real key
    // press. Escape hides the window without deleting it: the contents command shows the same one
    // again.
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible()) << "Escape closes the guide";
    Trigger(Main(), "contents");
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
        // The small image at scales 1, 1.5 and 2: 16 x 15 becomes 24 x 22.5, rounded up to 24 x
        // 23, and then 32 x 30.
        for (const QSize size : {QSize(16, 15), QSize(24, 23), QSize(32, 30)})
            EXPECT_TRUE(sizes.contains(size)) << action->objectName().toStdString() << " " << size.width();
    }
    // At twice the scale the toolbar shows the image drawn for it, not the small one enlarged.
    const QIcon fight = ActionNamed(Main(), "fight")->icon();
    // 16 x 15 at a ratio of 2 is an image of 32 x 30 pixels. Both images are converted to one
    // format, because QImage compares formats as well as pixels.
    QImage shown =
        fight.pixmap(QSize(16, 15), 2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    shown.setDevicePixelRatio(1.0);
    EXPECT_EQ(shown, QImage(":/toolbar/fight@2x.png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Unlike the toolbar's icons, which may have further sizes, the window icons must have exactly
    // these five, in this order.
    for (const QIcon& icon : {Main().windowIcon(), Main().ActiveWindow()->windowIcon()})
        EXPECT_EQ(icon.availableSizes(),
                  (QList<QSize>{QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
}

} // namespace
