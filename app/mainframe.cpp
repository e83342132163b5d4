/*
 * Builds the program's main window: a workspace of document windows and windows of figures, with
 * menus, toolbar and status bar around it. Commands are declared once with a handler and often a
 * condition. When one is chosen, the handler looks up the active window and calls its document or
 * emits a signal for the owner of this window. Whatever changes the active window, the selection,
 * the focus or the clipboard leads to RefreshCommands, which takes one snapshot of the state and
 * enables the commands by it. Actions must exist before the menus and bars that show them, and the
 * status bar before the first refresh. Questions about unsaved documents all pass through
 * SaveModified, and closeConfirmed_ keeps a document from being asked about twice.
 */
#include "app/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

#include "app/batchdriver.h"
#include "app/distributionwindow.h"
#include "app/exactoddswindow.h"
#include "app/figuretext.h"
#include "app/findwindow.h"
#include "app/forcesclipboard.h"
#include "app/lockkeys.h"
#include "app/menumnemonics.h"
#include "app/messageboxsink.h"
#include "app/printcommands.h"
#include "app/printout.h"
#include "app/recentfiles.h"
#include "app/skirmadoc.h"
#include "app/splitter.h"
#include "app/standardkeys.h"
#include "app/sweepwindow.h"
#include "app/tableview.h"
#include "battle/battle.h"
#include "dialogs/dialogstyle.h"
#include "dialogs/screenfit.h"
#include "res/resources.h"

namespace {

// A maximized window keeps its title bar, with its title and its modified mark, instead
// of moving its buttons into the menu bar and its title into the main window's, where
// the main window's own title would name the document a second time.
class CSubWindowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == QStyle::SH_Workspace_FillSpaceOnMaximize)
            return 1;
        // Passed on with its arguments unchanged, so that other hints still follow the style that
        // the proxy wraps.
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

// The commands by name, for the functions that fill menus and bars or change a text. The pointers
// own nothing: the actions are children of the main window and go with it. They are null until
// CreateActions has run.
struct CMainFrame::Actions {
    // File
    QAction* fileNew = nullptr;
    QAction* fileOpen = nullptr;
    QAction* fileClose = nullptr;
    QAction* fileSave = nullptr;
    QAction* fileSaveAs = nullptr;
    QAction* exportPdf = nullptr;
    QAction* print = nullptr;
    QAction* printPreview = nullptr;
    // Stands in the File menu while there are no recent files; greyed for good by the condition
    // Never.
    QAction* recentPlaceholder = nullptr;
    // A fixed row of entries, made once. SetRecentFiles gives them their texts and hides those
    // without a file.
    QAction* recent[CRecentFileList::kSize] = {};
    QAction* exit = nullptr;
    // Edit
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    // View
    QAction* font = nullptr;
    // Checkable, like statusBar below: the check is the state and the bar follows it, so a bar is
    // shown or hidden by setting the check.
    QAction* toolBar = nullptr;
    QAction* statusBar = nullptr;
    // Battle
    QAction* clearStatistics = nullptr;
    QAction* fight = nullptr;
    QAction* detailedFight = nullptr;
    QAction* distribution = nullptr;
    QAction* exactOdds = nullptr;
    QAction* sweep = nullptr;
    QAction* find = nullptr;
    // Forces
    QAction* races = nullptr;
    QAction* ships = nullptr;
    QAction* groupsNew = nullptr;
    QAction* groupsEdit = nullptr;
    QAction* groupsDelete = nullptr;
    // Window
    QAction* newWindow = nullptr;
    QAction* closeWindow = nullptr;
    QAction* cascade = nullptr;
    QAction* tile = nullptr;
    QAction* nextPane = nullptr;
    QAction* previousPane = nullptr;
    // Help
    QAction* contents = nullptr;
    QAction* about = nullptr;
};

// The driver is kept by reference and asked again when the window closes, so it must outlive the
// window.
CMainFrame::CMainFrame(const CBatchDriver& batches) : batches_(batches), actions_(std::make_unique<Actions>())
{
    setWindowTitle(tr(kAppTitle));
    setWindowIcon(WindowIcon(QStringLiteral("skirma")));
    // One style object serves the windows of the workspace. QWidget::setStyle does not take
    // ownership, hence the parent below. The destructor deletes those windows before the main
    // window's children go, so the style outlives its users.
    subWindowStyle_ = new CSubWindowStyle;
    subWindowStyle_->setParent(this);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("documentArea"));
    // Windows beyond the workspace are scrolled to: they never make the main window grow.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    // Qt also sends this when no window is left active. The window it names is not used, as the
    // refreshes ask the workspace themselves.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
        RefreshCommands();
        RefreshTitle();
    });

    // The order matters: menus and bars take the actions made here, and the toolbar and status bar
    // set the first state of their checks.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    // The battles fought grow as a batch adds what its workers fought.
    connect(&batches_, &CBatchDriver::battleFought, this, &CMainFrame::RefreshBattlesFought);
    // Puts the list in its empty state: the placeholder shown, the unnamed entries hidden.
    SetRecentFiles({});
    // Needs the undo group from CreateActions and the battle label from CreateStatusBar, both of
    // which it writes to.
    RefreshCommands();
    // Battle files dropped anywhere on the window open as documents.
    setAcceptDrops(true);
    // The lock keys can change while any window of the program has the keyboard.
    qApp->installEventFilter(this);
    // After the menus and bars are in place, as sizeHint measures them.
    FitToScreenWhenShown(*this);
}

QSize CMainFrame::sizeHint() const
{
    // The forces pane's columns take some 140 letters and its frame; a battle's groups
    // and the results, some thirty lines.
    constexpr int kLetters = 145;
    constexpr int kLines = 30;
    const QFontMetrics metrics(displayFont_);
    const QSize panes(kLetters * metrics.averageCharWidth(), kLines * metrics.lineSpacing());
    // What remains of the layout's hint without the workspace is the room of the menu bar, toolbar
    // and status bar.
    const QSize bars = QMainWindow::sizeHint() - mdiArea_->sizeHint();
    return QMainWindow::sizeHint().expandedTo(panes + bars);
}

CMainFrame::~CMainFrame()
{
    // Taken out first, so that no event is looked at while the windows that eventFilter asks about
    // are being deleted.
    qApp->removeEventFilter(this);
    // The focus leaves the windows going below: nothing is left to refresh.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Document windows first, while what they report their closing to still stands.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        // Cuts the window's signals to this object, so that its end does not run WindowClosed. The
        // list walked here is a copy, which deleting a window does not disturb.
        window->disconnect(this);
        delete window;
    }
}

// Makes an action, names it and connects it. An empty handler leaves it unconnected, for a
// placeholder or for a check whose toggling is connected elsewhere. A null condition keeps it out
// of enablings_, so RefreshCommands does not touch it and it stays enabled. An empty icon name
// means no icon.
QAction* CMainFrame::Declare(const char* name, const QString& text, const QString& statusTip,
                             std::function<void()> handler, Condition enabled, const QString& icon)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(statusTip);
    // A toolbar button says what it does in the first sentence of its status text.
    action->setToolTip(statusTip.section(QStringLiteral(". "), 0, 0));
    if (!icon.isEmpty())
        action->setIcon(ToolbarIcon(icon));
    if (handler)
        connect(action, &QAction::triggered, this, std::move(handler));
    if (enabled != nullptr)
        enablings_.push_back(Enabling{action, enabled});
    // Menus and the toolbar share the actions; the keys work in every pane.
    addAction(action);
    return action;
}

// Runs the command on the document behind the active window, be it a document window or a window
// of figures. With neither active nothing happens, so handlers need no check of their own.
template <class Command> void CMainFrame::ForActiveDocument(Command command)
{
    if (CSkirmaDoc* document = ActiveDocument())
        command(*document);
}

namespace {

// The conditions of the commands.
bool WithDocument(const CMainFrame::CommandState& state)
{
    // True for an active window of figures too, since the active document is then the one its
    // figures belong to.
    return state.document != nullptr;
}

bool WithSelection(const CMainFrame::CommandState& state)
{
    // Worked out in CurrentState, where it is false without a document.
    return state.selection;
}

// Delete and Cut take the selection of the pane with the keyboard, which only the forces
// pane has: not from the results pane, nor from a window of figures.
bool WithGroupInFocus(const CMainFrame::CommandState& state)
{
    return state.selection && state.window != nullptr &&
           state.window->ActivePane() == state.window->ForcesView();
}

// Copy takes a pane, or the table of a window of figures that has one.
bool WithSomethingToCopy(const CMainFrame::CommandState& state)
{
    return state.window != nullptr || (state.figures != nullptr && state.figures->CanCopy());
}

// Looks into the clipboard at every refresh, so the answer follows what another program has put
// there.
bool WithSomethingToPaste(const CMainFrame::CommandState& state)
{
    return state.document != nullptr && HoldsPastable(QApplication::clipboard()->mimeData());
}

// For an entry that is shown but cannot be chosen. A null condition would do the opposite and
// leave it enabled.
bool Never(const CMainFrame::CommandState&)
{
    return false;
}

} // namespace

// Binds the command but not the document: that is looked up each time the action is triggered, so
// one action serves whichever document is active then.
std::function<void()> CMainFrame::OnDocument(void (CSkirmaDoc::*command)())
{
    return [this, command] { ForActiveDocument([command](CSkirmaDoc& document) { (document.*command)(); }); };
}

// As OnDocument, but for functions of the main window that open a window of figures. They take a
// share of the document because the new window keeps one. The window returned is dropped here, and
// may be null when none was opened.
std::function<void()>
CMainFrame::ShowFigures(CFiguresWindow* (CMainFrame::*show)(std::shared_ptr<CSkirmaDoc>))
{
    return [this, show] {
        if (std::shared_ptr<CSkirmaDoc> document = ActiveSharedDocument())
            (this->*show)(std::move(document));
    };
}

// Declares the commands, menu by menu. The handlers capture this window and find their target when
// they run, so they can be made before there is a document.
void CMainFrame::CreateActions()
{
    Actions& a = *actions_;
    // A window of figures saves what it shows, or its document.
    auto saveFiguresOr = [this](void (CFiguresWindow::*figuresCommand)(), auto documentCommand) {
        // The choice falls when the command runs: an active window of figures gets its own
        // command, otherwise the document gets the other. The document's function may have any
        // return type, and its result is dropped.
        return [this, figuresCommand, documentCommand] {
            if (CFiguresWindow* figures = ActiveFiguresWindow())
                (figures->*figuresCommand)();
            else
                ForActiveDocument([documentCommand](CSkirmaDoc& document) { (document.*documentCommand)(); });
        };
    };
    // What the active window shows, on paper or in a PDF file.
    printing_ = std::make_unique<CPrintCommands>(this);
    // The printout is made afresh at each use, from the window active at that moment; with none,
    // nothing is printed.
    auto printActive = [this](void (CPrintCommands::*command)(const CPrintout&)) {
        return [this, command] {
            if (std::optional<CPrintout> printout = ActivePrintout())
                (printing_.get()->*command)(*printout);
        };
    };

    // New, Open, the recent files, Font, Contents and About concern the program rather than one
    // document. The window just emits a signal for them and leaves the work to whoever is
    // connected.
    a.fileNew = Declare(
        "fileNew", tr("&New"), tr("Create a new document"), [this] { emit newRequested(); }, nullptr, "new");
    a.fileNew->setShortcuts(StandardKeys(QKeySequence::New, {QKeySequence(Qt::CTRL | Qt::Key_N)}));
    a.fileOpen = Declare(
        "fileOpen", tr("&Open..."), tr("Open an existing document"), [this] { emit openRequested(); },
        nullptr, "open");
    a.fileOpen->setShortcuts(StandardKeys(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}));
    a.fileClose = Declare(
        "fileClose", tr("&Close"), tr("Close the active document"),
        [this] { ForActiveDocument([this](CSkirmaDoc& document) { CloseDocument(document); }); },
        WithDocument);
    a.fileSave =
        Declare("fileSave", tr("&Save"), tr("Save the active document"),
                saveFiguresOr(&CFiguresWindow::OnFileSave, &CSkirmaDoc::OnFileSave), WithDocument, "save");
    a.fileSave->setShortcuts(StandardKeys(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}));
    // RefreshCommands replaces this text and status tip while a window of figures that saves CSV
    // is active. The texts there and here must stay the same for documents.
    a.fileSaveAs =
        Declare("fileSaveAs", tr("Save &As..."), tr("Save the active document with a new name"),
                saveFiguresOr(&CFiguresWindow::OnFileSaveAs, &CSkirmaDoc::OnFileSaveAs), WithDocument);
    a.fileSaveAs->setShortcuts(
        StandardKeys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
    a.recentPlaceholder = Declare("recentFile", tr("Recent File"), tr("Open this document"), {}, Never);
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        // The slot's index is captured by value and goes out with the signal, counted from 0: the
        // entry named recentFile1 and shown with the digit 1 sends 0.
        a.recent[i] =
            Declare("", QString(), tr("Open this document"), [this, i] { emit recentFileRequested(i); });
        a.recent[i]->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
    }
    // Goes through close() and so through closeEvent, which asks about modified documents and may
    // refuse.
    a.exit = Declare("exit", tr("E&xit"), tr("Quit the application; prompts to save documents"),
                     [this] { close(); });
    a.exit->setShortcuts(StandardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}));

    // Undo and Redo act on the history of the active document and name its step; the
    // history decides whether they can be chosen.
    undoGroup_ = new QUndoGroup(this);
    // Made by the group and not by Declare, because the group sets its text and enabling from the
    // active history. The enabling pass in RefreshCommands leaves it alone.
    a.undo = undoGroup_->createUndoAction(this, tr("&Undo"));
    a.undo->setObjectName(QStringLiteral("undo"));
    a.undo->setStatusTip(tr("Undo the last action"));
    a.undo->setShortcuts(StandardKeys(
        QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}));
    // Declare does this for the other actions; without it the keys would depend on the menu alone.
    addAction(a.undo);
    a.redo = undoGroup_->createRedoAction(this, tr("&Redo"));
    a.redo->setObjectName(QStringLiteral("redo"));
    a.redo->setStatusTip(tr("Redo the last action undone"));
    a.redo->setShortcuts(StandardKeys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                           QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    addAction(a.redo);
    a.cut = Declare("cut", tr("Cu&t"), tr("Cut the selection and put it on the Clipboard"),
                    OnDocument(&CSkirmaDoc::OnCut), WithGroupInFocus, "cut");
    a.cut->setShortcuts(StandardKeys(QKeySequence::Cut, {QKeySequence(Qt::CTRL | Qt::Key_X)}));
    a.copy = Declare(
        "copy", tr("&Copy"), tr("Copy the active pane or table and put it on the Clipboard"),
        [this] { CopyActive(); }, WithSomethingToCopy, "copy");
    a.copy->setShortcuts(StandardKeys(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)}));
    // The clipboard is read when the command runs, as it may have changed since the action was
    // enabled. The text is captured by reference, which holds because ForActiveDocument calls the
    // inner function at once.
    a.paste = Declare(
        "paste", tr("&Paste"),
        tr("Add the tables of a turn report on the Clipboard to the forces of the active document"),
        [this] {
            const std::string text = PastedText(QApplication::clipboard()->mimeData());
            ForActiveDocument([&text](CSkirmaDoc& document) { document.OnPaste(text); });
        },
        WithSomethingToPaste, "paste");
    a.paste->setShortcuts(StandardKeys(QKeySequence::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V)}));
    // Paste depends on the clipboard, and Cut and Delete on which pane has the keyboard. Neither
    // is a change in a document, so both are listened for here.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::RefreshCommands);
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::RefreshCommands);
    // A document window and every window of figures show something to print.
    a.print = Declare("print", tr("&Print..."), tr("Print what the active window shows"),
                      printActive(&CPrintCommands::Print), WithDocument);
    a.print->setShortcuts(StandardKeys(QKeySequence::Print, {QKeySequence(Qt::CTRL | Qt::Key_P)}));
    a.printPreview =
        Declare("printPreview", tr("Print Pre&view"), tr("Show the pages that Print would print"),
                printActive(&CPrintCommands::Preview), WithDocument);
    a.exportPdf = Declare(
        "exportPdf", tr("&Export as PDF..."),
        tr("Write what the active window shows to a PDF file, as Print would print it"),
        [this] {
            // Both are needed: the printout is what is written, and the document supplies the path
            // proposed for the file, beside its own and ending in .pdf.
            std::optional<CPrintout> printout = ActivePrintout();
            CSkirmaDoc* document = ActiveDocument();
            if (!printout || document == nullptr)
                return;
            const QString path =
                printing_->ExportPdf(*printout, document->PathBeside(QStringLiteral(".pdf")));
            // An empty path means that there is no file to report.
            if (!path.isEmpty())
                ShowStatusMessage(tr("Exported %1").arg(QDir::toNativeSeparators(path)));
        },
        WithDocument);

    a.font = Declare("font", tr("&Font..."), tr("Change the display font"), [this] { emit fontRequested(); });
    // The bars follow the checks: see CreateToolBar and CreateStatusBar.
    a.toolBar = Declare("viewToolBar", tr("&Toolbar"), tr("Show or hide the toolbar"), {});
    a.toolBar->setCheckable(true);
    a.statusBar = Declare("viewStatusBar", tr("&Status Bar"), tr("Show or hide the status bar"), {});
    a.statusBar->setCheckable(true);

    a.clearStatistics =
        Declare("clearStatistics", tr("&Clear Statistics"), tr("Clears the statistics from previous battles"),
                OnDocument(&CSkirmaDoc::OnClearStatistics), WithDocument);
    a.fight = Declare("fight", tr("&Fight..."), tr("Begin battle simulations"),
                      OnDocument(&CSkirmaDoc::OnFight), WithDocument, "fight");
    a.fight->setShortcut(QKeySequence(Qt::Key_F5));
    a.detailedFight =
        Declare("detailedFight", tr("&Detailed Fight..."), tr("Begin a detailed battle simulation"),
                OnDocument(&CSkirmaDoc::OnDetailedFight), WithDocument);
    a.detailedFight->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    // Distribution and Exact Odds open or renew a window directly, through ShowFigures.
    a.distribution = Declare("distribution", tr("Dis&tribution"),
                             tr("Show the distribution of the ships left and the survival intervals"),
                             ShowFigures(&CMainFrame::ShowDistribution), WithDocument);
    a.distribution->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    a.exactOdds = Declare("exactOdds", tr("&Exact Odds"),
                          tr("Compute the exact odds of a small battle instead of fighting it"),
                          ShowFigures(&CMainFrame::ShowExactOdds), WithDocument);
    // The result of Sweep, as of Find below, does not come back from this call. The document
    // signals it, and SweepFinished or FindFinished opens the window.
    a.sweep = Declare("sweep", tr("S&weep..."), tr("Fight the battle for each value of one field of a group"),
                      OnDocument(&CSkirmaDoc::OnSweep), WithDocument);
    a.sweep->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    a.find = Declare("battleFind", tr("F&ind..."),
                     tr("What do I need? Find the value of a group's field that meets a goal"),
                     OnDocument(&CSkirmaDoc::OnFind), WithDocument);

    a.races = Declare("races", tr("&Races..."), tr("Information about races in battle"),
                      OnDocument(&CSkirmaDoc::OnRaces), WithDocument);
    a.races->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    a.ships = Declare("ships", tr("&Ships..."), tr("Information about ships in battle"),
                      OnDocument(&CSkirmaDoc::OnShips), WithDocument);
    a.ships->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    a.groupsNew = Declare("groupsNew", tr("&New..."), tr("Add a new group of ships"),
                          OnDocument(&CSkirmaDoc::OnGroupsNew), WithDocument);
    a.groupsNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // A selection in the document is enough here, whichever pane or window of figures has the
    // keyboard; Delete below asks for more.
    a.groupsEdit = Declare("groupsEdit", tr("&Edit..."), tr("Edit an existing group of ships"),
                           OnDocument(&CSkirmaDoc::OnGroupsEdit), WithSelection);
    a.groupsEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Delete in the forces pane, where the selection is; it can be undone.
    a.groupsDelete = Declare("groupsDelete", tr("&Delete"), tr("Delete an existing group of ships"),
                             OnDocument(&CSkirmaDoc::OnGroupsDelete), WithGroupInFocus);
    // A disabled action does not take its key, so outside the forces pane Delete still reaches the
    // widget that has the keyboard.
    a.groupsDelete->setShortcut(QKeySequence(Qt::Key_Delete));

    a.newWindow = Declare(
        "newWindow", tr("&New Window"), tr("Open another window for the active document"),
        [this] { NewWindow(); }, WithDocument);
    // Closing sends a close event to the window, and eventFilter asks about unsaved changes there,
    // as for the close box.
    a.closeWindow = Declare(
        "closeWindow", tr("C&lose Window"), tr("Close the active window"),
        [this] { mdiArea_->closeActiveSubWindow(); }, WithDocument);
    a.closeWindow->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4)});
    a.cascade = Declare(
        "cascade", tr("&Cascade"), tr("Arrange windows so they overlap"), [this] { Cascade(); },
        WithDocument);
    a.tile = Declare(
        "tile", tr("&Tile"), tr("Arrange windows as non-overlapping tiles"),
        [this] { mdiArea_->tileSubWindows(); }, WithDocument);
    // In no menu, and so reached by its key alone, which works because Declare adds the action to
    // the window. It has no condition: NextPane does nothing when no document window is active.
    a.nextPane = Declare("nextPane", tr("Next Pane"), tr("Switch to the next window pane"),
                         [this] { NextPane(false); });
    a.nextPane->setShortcut(QKeySequence(Qt::Key_F6));
    a.previousPane = Declare("previousPane", tr("Previous Pane"),
                             tr("Switch back to the previous window pane"), [this] { NextPane(true); });
    a.previousPane->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));

    a.contents =
        Declare("contents", tr("&Contents"), tr("Open the user guide"), [this] { emit helpRequested(); });
    a.contents->setShortcuts(StandardKeys(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1)}));
    a.about = Declare(
        "about", tr("&About Skirma..."), tr("Display program information, version number and copyright"),
        [this] { emit aboutRequested(); }, nullptr, "about");
}

// Puts the declared actions into menus. The menus that need a document are made here as well and
// merely hidden while there is none, so their pointers are valid from here on.
void CMainFrame::CreateMenus()
{
    Actions& a = *actions_;
    // Filled, and the menus of a document shown, by the first refresh.
    fileMenu_ = menuBar()->addMenu(tr("&File"));

    editMenu_ = menuBar()->addMenu(tr("&Edit"));
    editMenu_->addActions({a.undo, a.redo});
    editMenu_->addSeparator();
    editMenu_->addActions({a.cut, a.copy, a.paste});

    viewMenu_ = menuBar()->addMenu(tr("&View"));
    viewMenu_->addActions({a.font, a.toolBar, a.statusBar});

    battleMenu_ = menuBar()->addMenu(tr("&Battle"));
    battleMenu_->addAction(a.clearStatistics);
    battleMenu_->addSeparator();
    battleMenu_->addActions({a.fight, a.detailedFight});
    battleMenu_->addSeparator();
    battleMenu_->addActions({a.distribution, a.exactOdds, a.sweep, a.find});

    forcesMenu_ = menuBar()->addMenu(tr("&Forces"));
    forcesMenu_->addActions({a.races, a.ships});
    QMenu* groups = forcesMenu_->addMenu(tr("&Groups"));
    // Names the entry that opens the submenu, not the submenu itself.
    groups->menuAction()->setObjectName(QStringLiteral("groups"));
    groups->addActions({a.groupsNew, a.groupsEdit, a.groupsDelete});
    // The selection decides Edit and Delete; it may have changed since the last refresh.
    connect(forcesMenu_, &QMenu::aboutToShow, this, &CMainFrame::RefreshCommands);

    windowMenu_ = menuBar()->addMenu(tr("&Window"));
    connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::FillWindowMenu);
    // Gives the menu its four fixed commands before it is first opened; afterwards it is filled
    // again at each opening.
    FillWindowMenu();

    helpMenu_ = menuBar()->addMenu(tr("&Help"));
    helpMenu_->addAction(a.contents);
    helpMenu_->addSeparator();
    helpMenu_->addAction(a.about);

    for (auto [menu, name] : {std::pair{fileMenu_, "fileMenu"}, std::pair{editMenu_, "editMenu"},
                              std::pair{viewMenu_, "viewMenu"}, std::pair{battleMenu_, "battleMenu"},
                              std::pair{forcesMenu_, "forcesMenu"}, std::pair{windowMenu_, "windowMenu"},
                              std::pair{helpMenu_, "helpMenu"}})
        menu->setObjectName(QString::fromLatin1(name));
    // Comes after the menus exist. File and Window are watched too, though their content is
    // replaced later.
    auto* mnemonics = new CMenuMnemonics(*menuBar());
    for (QMenu* menu : {fileMenu_, editMenu_, viewMenu_, battleMenu_, forcesMenu_, windowMenu_, helpMenu_})
        mnemonics->Watch(*menu);
}

void CMainFrame::FillFileMenu()
{
    Actions& a = *actions_;
    // Save is also a toolbar button, which stays: the File menu leaves out the commands
    // of a document by its content, not by hiding them.
    fileMenu_->clear();
    // The actions survive the clearing above, since they belong to the main window; the separators
    // belong to the menu, are deleted with it and made anew here.
    fileMenu_->addActions({a.fileNew, a.fileOpen});
    if (documentMenus_) {
        fileMenu_->addActions({a.fileClose, a.fileSave, a.fileSaveAs, a.exportPdf});
        fileMenu_->addSeparator();
        fileMenu_->addActions({a.print, a.printPreview});
    }
    fileMenu_->addSeparator();
    // The placeholder and the whole row of recent entries go in together. Which of them are seen
    // is a matter of their visibility, set by SetRecentFiles, so a new list of files needs no new
    // menu.
    fileMenu_->addAction(a.recentPlaceholder);
    for (QAction* recent : a.recent)
        fileMenu_->addAction(recent);
    fileMenu_->addSeparator();
    fileMenu_->addAction(a.exit);
}

// Switches the menus between having a document and having none. It runs at every refresh, so it
// returns at once unless the first document window has come or the last one gone. View and Help
// stay in both states.
void CMainFrame::ShowDocumentMenus()
{
    const bool documentMenus = !DocumentWindows().empty();
    if (documentMenus == documentMenus_)
        return;
    // Set before the File menu is filled, which reads it to choose its content.
    documentMenus_ = documentMenus;
    FillFileMenu();
    for (QMenu* menu : {editMenu_, battleMenu_, forcesMenu_, windowMenu_})
        menu->menuAction()->setVisible(documentMenus);
}

// Lists the open windows below the four fixed commands. Everything else in the menu is deleted
// first: separators and the entries of the last filling.
void CMainFrame::FillWindowMenu()
{
    Actions& a = *actions_;
    // Created again each time: the entries name the open windows, the active one checked.
    for (QAction* action : windowMenu_->actions())
        if (action != a.newWindow && action != a.closeWindow && action != a.cascade && action != a.tile)
            delete action;
    // What is left are the four fixed actions. They belong to the main window, so clearing takes
    // them out without deleting them.
    windowMenu_->clear();
    windowMenu_->addActions({a.newWindow, a.closeWindow, a.cascade, a.tile});
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        auto* documentWindow = qobject_cast<CSkirmaSplitter*>(window);
        // The workspace may still list a window after it was closed. A document window knows that
        // it is closed; a window of figures is judged by whether it is visible.
        if (documentWindow == nullptr ? window->isVisible() : !documentWindow->IsClosed())
            windows.push_back(window);
    }
    if (windows.empty())
        return;
    windowMenu_->addSeparator();
    const QMdiSubWindow* active = mdiArea_->currentSubWindow();
    // One digit for each entry's mnemonic, 1 to 9. Further windows are left out of the menu but
    // stay open.
    constexpr int kListed = 9;
    for (std::size_t i = 0; i < windows.size() && i < kListed; ++i) {
        QMdiSubWindow* window = windows[i];
        QString title = ShownTitle(*window);
        // In a menu text a single & marks the mnemonic, so a title "A&B" is passed as "A&&B" and
        // shown as "A&B". The title is filled in after the number, so that a "%1" within it is not
        // taken for a place to fill.
        title.replace('&', "&&");
        QAction* entry = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        entry->setObjectName(QStringLiteral("window%1").arg(i + 1));
        entry->setStatusTip(tr("Activate this window"));
        entry->setCheckable(true);
        entry->setChecked(window == active);
        connect(entry, &QAction::triggered, this, [this, window] { ActivateWindow(window); });
    }
}

// Shows some of the menus' actions as buttons. They are the same objects, so enabling, icon and
// handler need no second upkeep.
void CMainFrame::CreateToolBar()
{
    Actions& a = *actions_;
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 15));
    // Keeps the main window's own menu of bars from opening on a right click here; hiding the bar
    // there would pass by the check in the View menu.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->addActions({a.fileNew, a.fileOpen, a.fileSave});
    bar->addSeparator();
    bar->addActions({a.cut, a.copy, a.paste});
    bar->addSeparator();
    bar->addAction(a.fight);
    bar->addSeparator();
    bar->addAction(a.about);
    addToolBar(Qt::TopToolBarArea, bar);

    // Checked before the connection is made: the bar is shown to begin with, so the check only has
    // to agree with it.
    a.toolBar->setChecked(true);
    connect(a.toolBar, &QAction::toggled, bar, &QWidget::setVisible);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    // A normal widget of the status bar is covered while a menu prompt is shown.
    auto* ready = new QLabel(tr("Ready"));
    ready->setObjectName(QStringLiteral("Ready"));
    // The stretch gives this label the room that the others leave.
    bar->addWidget(ready, 1);
    // The battles that the active document's figures are made of.
    battles_ = new QLabel;
    battles_->setObjectName(QStringLiteral("battlesFought"));
    // A permanent widget, unlike the label before it, stays visible while a prompt is shown.
    bar->addPermanentWidget(battles_);
    // Pairs the address of each member with its text, so that one loop can create the label and
    // store it in its member.
    for (auto [label, text] :
         {std::pair{&capsLock_, "CAP"}, std::pair{&numLock_, "NUM"}, std::pair{&scrollLock_, "SCRL"}}) {
        *label = new QLabel(tr(text));
        (*label)->setObjectName(QString::fromLatin1(text));
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setFrameShape(QFrame::Panel);
        (*label)->setFrameShadow(QFrame::Sunken);
        (*label)->setMinimumWidth((*label)->sizeHint().width() + 8);
        bar->addPermanentWidget(*label);
    }
    // Needs all three labels, which it enables or greys together.
    RefreshIndicators();

    actions_->statusBar->setChecked(true);
    connect(actions_->statusBar, &QAction::toggled, bar, &QWidget::setVisible);
}

// Reads the three keys anew at every call and keeps no state, so it may be called at any time once
// the labels exist. Where the platform does not tell, all three are greyed.
void CMainFrame::RefreshIndicators()
{
    const LockKeys keys = ReadLockKeys();
    // Like any greyed item: the text of a key that is off is shown disabled.
    capsLock_->setEnabled(keys.capsLock);
    numLock_->setEnabled(keys.numLock);
    scrollLock_->setEnabled(keys.scrollLock);
}

// Installed on the application, this sees the events of every object in the program, so it sorts
// them by type before doing anything else. It returns true, which stops the event, just for a
// refused close.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        // The close box of a document window, and every other way of closing one.
        if (auto* window = qobject_cast<CSkirmaSplitter*>(watched);
            window != nullptr && window->mdiArea() == mdiArea_ && !ConfirmWindowClose(*window)) {
            // Stopping the event is not enough: a close event starts out accepted, and Qt would
            // close the window unless it is ignored as well.
            event->ignore();
            return true;
        }
        break;
    // A lock key is read on release, after it has been pressed. Activation covers a key that was
    // switched while another program had the keyboard.
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
        RefreshIndicators();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Shows the paths in their order. With two paths, entries 1 and 2 appear with those digits as
// mnemonics and the rest are hidden; paths beyond the last entry are not shown.
void CMainFrame::SetRecentFiles(const QStringList& paths)
{
    Actions& a = *actions_;
    a.recentPlaceholder->setVisible(paths.isEmpty());
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        QAction* entry = a.recent[i];
        entry->setVisible(i < paths.size());
        if (i < paths.size()) {
            QString name = CRecentFileList::Abbreviate(paths[i]);
            // Doubled for the same reason as in the Window menu: a single & in a file name would
            // be taken for the mnemonic.
            name.replace('&', "&&");
            entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        }
    }
}

void CMainFrame::SetDisplayFont(const QFont& font)
{
    // Kept for windows opened later and for sizeHint; the windows already open are told below.
    displayFont_ = font;
    for (CSkirmaSplitter* window : DocumentWindows())
        window->SetDisplayFont(font);
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (auto* figures = qobject_cast<CFiguresWindow*>(window))
            figures->SetDisplayFont(font);
}

// Document windows.

CSkirmaSplitter* CMainFrame::CreateDocumentWindow(std::shared_ptr<CSkirmaDoc> document)
{
    // Taken before the pointer is moved into the window, which leaves the parameter empty; the
    // connections below still need the document.
    CSkirmaDoc& shown = *document;
    auto* window = new CSkirmaSplitter(std::move(document), displayFont_);
    // The workspace takes ownership of the window. From here on the window also counts in
    // DocumentWindows.
    mdiArea_->addSubWindow(window);
    window->setStyle(subWindowStyle_);
    window->FitInto(mdiArea_->viewport()->size());
    connect(window, &CSkirmaSplitter::closed, this, &CMainFrame::WindowClosed);
    // A document can have several windows, and this runs for each. Unique connections keep a
    // second window from doubling them: otherwise one finished sweep, for example, would open two
    // windows of figures.
    connect(&shown, &CSkirmaDoc::viewsUpdated, this, &CMainFrame::RefreshCommands, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::titleChanged, this, &CMainFrame::DocumentTitleChanged, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::modifiedChanged, this, &CMainFrame::RefreshTitle, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::sweepFinished, this, &CMainFrame::SweepFinished, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::findFinished, this, &CMainFrame::FindFinished, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::statusMessage, this, &CMainFrame::ShowStatusMessage, Qt::UniqueConnection);
    // The group ignores a history that it already holds, so a further window of the same document
    // adds nothing.
    undoGroup_->addStack(&shown.UndoStack());
    // Comes after the window joined the workspace, so that it is counted, and before it is shown,
    // so that it appears with its number.
    NumberWindows(shown);
    window->show();
    ActivateWindow(window);
    RefreshCommands();
    return window;
}

// Tidies up after a document window. By now the window must no longer count in DocumentWindows, or
// the document would seem to have a window left and its windows of figures would stay.
void CMainFrame::WindowClosed(CSkirmaSplitter* window)
{
    // The windows of figures go with the document's last document window.
    if (WindowsOf(window->Document()).empty())
        for (CFiguresWindow* figures : FiguresWindowsOf(window->Document()))
            figures->close();
    // The windows that remain close the gap in their numbers, and a single one loses its number.
    NumberWindows(window->Document());
    RefreshCommands();
    RefreshTitle();
}

// Tells whether a document window may close. Only a document's last window asks: of two windows
// the first closes unasked, and the second leads to SaveModified, whose false keeps it open.
bool CMainFrame::ConfirmWindowClose(CSkirmaSplitter& window)
{
    // closeConfirmed_ is set while CloseDocument or closeEvent closes windows whose documents were
    // already asked about.
    if (closeConfirmed_ || window.IsClosed() || WindowsOf(window.Document()).size() > 1)
        return true;
    return window.Document().SaveModified();
}

void CMainFrame::DocumentTitleChanged()
{
    // The title belongs to the document that sent the signal, which need not be the active one;
    // its windows show that title and are numbered again.
    if (auto* document = qobject_cast<CSkirmaDoc*>(sender()))
        NumberWindows(*document);
    RefreshTitle();
}

// Numbers a document's windows from 1 in the order they were made; 0 stands for no number. Three
// windows get 1, 2 and 3; after the second closes, the others get 1 and 2; the last one left gets
// 0.
void CMainFrame::NumberWindows(const CSkirmaDoc& document)
{
    const std::vector<CSkirmaSplitter*> windows = WindowsOf(document);
    for (std::size_t i = 0; i < windows.size(); ++i)
        windows[i]->SetNumber(windows.size() > 1 ? static_cast<int>(i) + 1 : 0);
}

// Puts a window of figures into the workspace and makes it active. A window that wants 900 by 400
// in a workspace of 800 by 600 gets 800 by 400. The minimum size is applied last and wins even
// where the workspace is smaller.
void CMainFrame::AddFiguresWindow(CFiguresWindow* window)
{
    mdiArea_->addSubWindow(window);
    window->setStyle(subWindowStyle_);
    // As large as its content wants, within the workspace.
    window->resize(
        window->sizeHint().boundedTo(mdiArea_->viewport()->size()).expandedTo(window->minimumSizeHint()));
    window->show();
    ActivateWindow(window);
    RefreshCommands();
}

// One distribution window for each document: an open one is brought forward, and a new one is made
// when there is none.
CFiguresWindow* CMainFrame::ShowDistribution(std::shared_ptr<CSkirmaDoc> document)
{
    for (CFiguresWindow* window : FiguresWindowsOf(*document))
        if (qobject_cast<CDistributionWindow*>(window) != nullptr) {
            ActivateWindow(window);
            return window;
        }
    auto* window = new CDistributionWindow(std::move(document), displayFont_);
    AddFiguresWindow(window);
    return window;
}

// Computes first, because the outcome decides whether there is a window at all. Returns null when
// the computation was cancelled or the battle proved too large.
CFiguresWindow* CMainFrame::ShowExactOdds(std::shared_ptr<CSkirmaDoc> document)
{
    CExactOdds odds = CExactOddsWindow::Compute(document->battle, this);
    // The user stopped it, so there is nothing to explain and no batch to offer.
    if (odds.stop == ExactStop::Cancelled)
        return nullptr;
    if (!odds.Complete()) {
        const QString text =
            tr("The battle is too large for exact odds: %1.\n\nFight a batch of battles instead?")
                .arg(CExactOddsWindow::StopText(odds.stop));
        if (ShowMessageBox(this, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
            document->OnFight();
        return nullptr;
    }
    // The names of the races and groups are taken as text now, so they remain those that the odds
    // were computed for when the battle is edited later.
    CExactOddsWindow::CForces forces;
    for (const auto& race : document->battle.Races().races) {
        forces.races << QString::fromStdString(race->name);
        for (int g = 0; g < race->groupCount; ++g)
            forces.groups << GroupListText(*race, g);
    }
    CExactOddsWindow* window = nullptr;
    for (CFiguresWindow* figures : FiguresWindowsOf(*document))
        if (auto* exact = qobject_cast<CExactOddsWindow*>(figures))
            window = exact;
    // An open window gets the new odds in place of its old ones, so that computing again does not
    // pile up windows.
    if (window != nullptr) {
        window->SetOdds(std::move(odds), std::move(forces));
        ActivateWindow(window);
        return window;
    }
    // The pointer can be given away here: the document's battle and its open windows have been
    // read above.
    window = new CExactOddsWindow(std::move(document), displayFont_);
    window->SetOdds(std::move(odds), std::move(forces));
    AddFiguresWindow(window);
    return window;
}

// Opens a window of figures for the document whose signal is being handled. It must be called
// straight from a slot, since sender() tells nothing outside one.
void CMainFrame::AddFiguresWindowOfSender(
    const std::function<CFiguresWindow*(std::shared_ptr<CSkirmaDoc>)>& make)
{
    auto* document = qobject_cast<CSkirmaDoc*>(sender());
    const std::vector<CSkirmaSplitter*> windows =
        document != nullptr ? WindowsOf(*document) : std::vector<CSkirmaSplitter*>();
    // The signal gives a plain pointer, but the new window needs a share of the document, which
    // one of its document windows can lend. With none left the result is dropped, and make is not
    // called.
    if (!windows.empty())
        AddFiguresWindow(make(windows.front()->SharedDocument()));
}

// Every finished sweep opens a window of its own; earlier ones are left as they are. The result is
// captured by reference, as the window is made before this function returns.
void CMainFrame::SweepFinished(const CSweepResult& result)
{
    AddFiguresWindowOfSender([&](std::shared_ptr<CSkirmaDoc> document) {
        return new CSweepWindow(std::move(document), result, displayFont_);
    });
}

// The same path as for a sweep, with a new window for every search.
void CMainFrame::FindFinished(const CFindResult& result)
{
    AddFiguresWindowOfSender([&](std::shared_ptr<CSkirmaDoc> document) {
        return new CFindWindow(std::move(document), result, displayFont_);
    });
}

// The visible windows of figures of one document, in the order they were made. A closed window is
// hidden but may still be listed by the workspace, so visibility is part of the test.
std::vector<CFiguresWindow*> CMainFrame::FiguresWindowsOf(const CSkirmaDoc& document) const
{
    std::vector<CFiguresWindow*> windows;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (auto* figures = qobject_cast<CFiguresWindow*>(window);
            figures != nullptr && &figures->Document() == &document && figures->isVisible())
            windows.push_back(figures);
    return windows;
}

CFiguresWindow* CMainFrame::ActiveFiguresWindow() const
{
    // The current window, unlike the active one, is still known while another program is in front,
    // so commands keep their target. The cast gives null for a document window or for none.
    return qobject_cast<CFiguresWindow*>(mdiArea_->currentSubWindow());
}

// The one place where the active document is determined. Both kinds of window lead to it, and the
// caller gets a share that it can hand to a new window.
std::shared_ptr<CSkirmaDoc> CMainFrame::ActiveSharedDocument() const
{
    if (CFiguresWindow* figures = ActiveFiguresWindow())
        return figures->SharedDocument();
    CSkirmaSplitter* window = ActiveWindow();
    return window != nullptr ? window->SharedDocument() : nullptr;
}

void CMainFrame::ActivateWindow(QMdiSubWindow* window)
{
    // A minimized window is restored first, so that activating it brings its content into view and
    // not just its title bar.
    if (window->isMinimized())
        window->showNormal();
    mdiArea_->setActiveSubWindow(window);
    window->raise();
}

// The open document windows in the order they were made, on which their numbering rests. Windows
// that are closed but still in the workspace's list are left out.
std::vector<CSkirmaSplitter*> CMainFrame::DocumentWindows() const
{
    std::vector<CSkirmaSplitter*> windows;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (auto* documentWindow = qobject_cast<CSkirmaSplitter*>(window);
            documentWindow != nullptr && !documentWindow->IsClosed())
            windows.push_back(documentWindow);
    return windows;
}

std::vector<CSkirmaSplitter*> CMainFrame::WindowsOf(const CSkirmaDoc& document) const
{
    std::vector<CSkirmaSplitter*> windows = DocumentWindows();
    // Documents are told apart by their address, not by title or content.
    std::erase_if(windows, [&document](CSkirmaSplitter* window) { return &window->Document() != &document; });
    return windows;
}

// Each document once, however many windows it has: windows of A, B and A give A and B. closeEvent
// relies on this to ask about a document a single time.
std::vector<CSkirmaDoc*> CMainFrame::Documents() const
{
    std::vector<CSkirmaDoc*> documents;
    for (CSkirmaSplitter* window : DocumentWindows())
        if (std::find(documents.begin(), documents.end(), &window->Document()) == documents.end())
            documents.push_back(&window->Document());
    return documents;
}

CSkirmaSplitter* CMainFrame::ActiveWindow() const
{
    auto* window = qobject_cast<CSkirmaSplitter*>(mdiArea_->currentSubWindow());
    // A window that is closed but still current counts as none, so no command reaches it.
    return window != nullptr && !window->IsClosed() ? window : nullptr;
}

CSkirmaDoc* CMainFrame::ActiveDocument() const
{
    // The share taken here ends with this line. The pointer holds as long as a window keeps the
    // document, so it is for immediate use and not for storing.
    return ActiveSharedDocument().get();
}

void CMainFrame::CloseDocument(CSkirmaDoc& document)
{
    // Asked once for the whole document, before any of its windows closes; a refusal leaves them
    // all open.
    if (!document.SaveModified())
        return;
    // Closing the last window ends the document.
    closeConfirmed_ = true;
    // With the flag set the last window closes without a second question, which would otherwise
    // come when the user chose not to save. The list is made before the first window closes, and
    // the document is not used after that.
    for (CSkirmaSplitter* window : WindowsOf(document))
        window->close();
    // Left set, it would let later windows close without a question.
    closeConfirmed_ = false;
}

// Opens another view of the same document, with the same history and selection; also from a window
// of figures, which leads to its document.
void CMainFrame::NewWindow()
{
    if (std::shared_ptr<CSkirmaDoc> document = ActiveSharedDocument())
        CreateDocumentWindow(std::move(document));
}

void CMainFrame::ShowStatusMessage(const QString& text)
{
    statusBar()->showMessage(text, kStatusMessageMs);
}

void CMainFrame::CopyActive()
{
    // A document window gives the pane with the keyboard. A window of figures gives its table, and
    // is asked first whether it has one; otherwise the clipboard keeps what it held.
    if (CSkirmaSplitter* active = ActiveWindow()) {
        const QString text = QString::fromStdString(active->ActivePane()->TabSeparatedText());
        // The forces go with their table, for Paste to read.
        if (qobject_cast<CForcesView*>(active->ActivePane()) != nullptr)
            PutForcesOnClipboard(active->Document().battle, text);
        else
            QApplication::clipboard()->setText(text);
    } else if (CFiguresWindow* figures = ActiveFiguresWindow(); figures != nullptr && figures->CanCopy())
        QApplication::clipboard()->setText(figures->TabSeparatedText());
}

void CMainFrame::Cascade()
{
    // Each window a title bar below and to the right of the one before, as large as its
    // content wants within the room left; back at the top left corner when the room
    // left would be less than half the workspace.
    const QSize area = mdiArea_->viewport()->size();
    // The height of a title bar and of the frame at both edges, so that the title of each window
    // stays visible above the next.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
                     2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    int k = 0;
    // Stacking order runs from the bottom to the top. As each window is raised in turn, they keep
    // their order and the topmost one ends up in front.
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
        // Windows that are hidden or minimized keep their place and use up no step.
        if (!window->isVisible() || window->isMinimized())
            continue;
        // A maximized window has to be restored before it can take a place and size of its own.
        if (window->isMaximized())
            window->showNormal();
        QPoint at(k * step, k * step);
        // In a workspace of 800 by 600 with a step of 30, the window with k = 10 stands at 300,
        // 300, which is not beyond half the height. The next would stand at 330, 330, so it goes
        // to the corner and k starts again from 0.
        if (at.x() > area.width() / 2 || at.y() > area.height() / 2) {
            k = 0;
            at = QPoint(0, 0);
        }
        const QSize room(area.width() - at.x(), area.height() - at.y());
        window->setGeometry(
            QRect(at, window->sizeHint().boundedTo(room).expandedTo(window->minimumSizeHint())));
        window->raise();
        ++k;
    }
}

void CMainFrame::NextPane(bool previous)
{
    // Windows of figures are passed over: the key has no effect there.
    if (CSkirmaSplitter* active = ActiveWindow())
        active->ActivateNextPane(previous);
}

// What the active window would print, or nothing when no window is active. Both kinds of window
// supply their own printout.
std::optional<CPrintout> CMainFrame::ActivePrintout() const
{
    if (const CFiguresWindow* figures = ActiveFiguresWindow())
        return figures->Printout();
    if (const CSkirmaSplitter* window = ActiveWindow())
        return window->Printout();
    return std::nullopt;
}

// Takes the state once, so that all conditions of a refresh judge by the same facts. At most one
// of window and figures is set, while document is set with either. The pointers are plain and
// meant for the refresh that asked for them.
CMainFrame::CommandState CMainFrame::CurrentState() const
{
    CommandState state;
    state.document = ActiveDocument();
    state.window = ActiveWindow();
    state.figures = ActiveFiguresWindow();
    // The null test comes first, as the battle and the selection are read from the document.
    state.selection =
        state.document != nullptr && HasSelection(state.document->battle, state.document->selection);
    return state;
}

// Brings the whole window in line with the active document. It depends on nothing but the current
// state, so it can be called from any signal and as often as needed.
void CMainFrame::RefreshCommands()
{
    ShowDocumentMenus();
    const CommandState state = CurrentState();
    // Actions declared without a condition are not in this list and keep their state.
    for (const Enabling& enabling : enablings_)
        enabling.action->setEnabled(enabling.enabled(state));
    Actions& a = *actions_;
    const bool csv = state.figures != nullptr && state.figures->SavesCsv();
    a.fileSaveAs->setText(csv ? tr("Save Sweep &As CSV...") : tr("Save &As..."));
    a.fileSaveAs->setStatusTip(csv ? tr("Save the figures of the sweep as CSV with a new name")
                                   : tr("Save the active document with a new name"));
    // Without a document the group has no active history, which disables Undo and Redo.
    undoGroup_->setActiveStack(state.document != nullptr ? &state.document->UndoStack() : nullptr);
    RefreshBattlesFought();
}

// Kept apart from RefreshCommands because it also runs for the driver's signal while a batch goes
// on, when just this number changes.
void CMainFrame::RefreshBattlesFought()
{
    const CSkirmaDoc* document = ActiveDocument();
    battles_->setText(document != nullptr
                          ? tr("Battles fought: %1").arg(document->battle.Statistics().battleCount)
                          : QString());
}

void CMainFrame::RefreshTitle()
{
    CSkirmaDoc* document = ActiveDocument();
    // Qt puts the modified mark in the place of [*], as set by setWindowModified below. Both texts
    // are filled in at once, so a "%2" within a title is not replaced.
    setWindowTitle(document != nullptr ? tr("%1 - %2[*]").arg(tr(kAppTitle), document->Title())
                                       : tr(kAppTitle));
    setWindowModified(document != nullptr && document->IsModified());
}

namespace {

// The local files of a drag; none when anything else is dragged.
QStringList DraggedFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr)
        return paths;
    for (const QUrl& url : data->urls()) {
        // One address that is not a local file turns the whole drag down: two files dragged along
        // with a web link give an empty list, not the two files.
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the drop just to a window that has accepted the drag, so anything but local files
    // is refused here, before it can be dropped.
    if (!DraggedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // Read as a list of its own and captured by value below, because the data of the drag does not
    // outlast the event.
    const QStringList paths = DraggedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so that the program the files came from is not
    // kept waiting while a message about a file is shown.
    QTimer::singleShot(0, this, [this, paths] { emit filesDropped(paths); });
}

// Closes the program's window in three stages: refuse during a batch, ask about every document,
// then close the windows. Until the last question is answered nothing has been closed, though
// documents saved along the way stay saved.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    // While a batch runs the model must stay; the window cannot take commands anyway.
    if (batches_.Active()) {
        event->ignore();
        return;
    }
    // Every modified document is asked about before any window closes, so that Cancel
    // keeps them all open.
    for (CSkirmaDoc* document : Documents())
        if (!document->SaveModified()) {
            event->ignore();
            return;
        }
    // Every document has been asked about by now. Without the flag, eventFilter would ask again
    // about those that the user chose not to save.
    closeConfirmed_ = true;
    mdiArea_->closeAllSubWindows();
    closeConfirmed_ = false;
    event->accept();
}
