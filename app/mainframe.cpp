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
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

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
    QAction* recentPlaceholder = nullptr;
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

CMainFrame::CMainFrame(const CBatchDriver& batches) : batches_(batches), actions_(std::make_unique<Actions>())
{
    setWindowTitle(tr(kAppTitle));
    setWindowIcon(WindowIcon(QStringLiteral("skirma")));
    subWindowStyle_ = new CSubWindowStyle;
    subWindowStyle_->setParent(this);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("documentArea"));
    // Windows beyond the workspace are scrolled to: they never make the main window grow.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
        RefreshCommands();
        RefreshTitle();
    });

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    // The battles fought grow as a batch adds what its workers fought.
    connect(&batches_, &CBatchDriver::battleFought, this, &CMainFrame::RefreshBattlesFought);
    ShowMenus();
    SetRecentFiles({});
    RefreshCommands();
    // Battle files dropped anywhere on the window open as documents.
    setAcceptDrops(true);
    // The lock keys can change while any window of the program has the keyboard.
    qApp->installEventFilter(this);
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
    const QSize bars = QMainWindow::sizeHint() - mdiArea_->sizeHint();
    return QMainWindow::sizeHint().expandedTo(panes + bars);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // The focus leaves the windows going below: nothing is left to refresh.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Document windows first, while what they report their closing to still stands.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        window->disconnect(this);
        delete window;
    }
}

QAction* CMainFrame::Add(QAction*& action, const char* name, const QString& text, const QString& statusTip,
                         const QString& icon)
{
    action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(statusTip);
    // A toolbar button says what it does in the first sentence of its status text.
    action->setToolTip(statusTip.section(QStringLiteral(". "), 0, 0));
    if (!icon.isEmpty())
        action->setIcon(ToolbarIcon(icon));
    // Menus and the toolbar share the actions; the keys work in every pane.
    addAction(action);
    return action;
}

template <class Command> void CMainFrame::ForActiveDocument(Command command)
{
    if (CSkirmaDoc* document = ActiveDocument())
        command(*document);
}

void CMainFrame::CreateActions()
{
    Actions& a = *actions_;
    auto onDocument = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, command] {
            ForActiveDocument([command](CSkirmaDoc& document) { (document.*command)(); });
        });
    };

    Add(a.fileNew, "fileNew", tr("&New"), tr("Create a new document"), "new")
        ->setShortcuts(StandardKeys(QKeySequence::New, {QKeySequence(Qt::CTRL | Qt::Key_N)}));
    connect(a.fileNew, &QAction::triggered, this, &CMainFrame::newRequested);
    Add(a.fileOpen, "fileOpen", tr("&Open..."), tr("Open an existing document"), "open")
        ->setShortcuts(StandardKeys(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}));
    connect(a.fileOpen, &QAction::triggered, this, &CMainFrame::openRequested);
    Add(a.fileClose, "fileClose", tr("&Close"), tr("Close the active document"));
    connect(a.fileClose, &QAction::triggered, this,
            [this] { ForActiveDocument([this](CSkirmaDoc& document) { CloseDocument(document); }); });
    // A window of figures saves what it shows, or its document.
    Add(a.fileSave, "fileSave", tr("&Save"), tr("Save the active document"), "save")
        ->setShortcuts(StandardKeys(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}));
    connect(a.fileSave, &QAction::triggered, this, [this] {
        if (CFiguresWindow* figures = ActiveFiguresWindow())
            figures->OnFileSave();
        else
            ForActiveDocument([](CSkirmaDoc& document) { document.OnFileSave(); });
    });
    Add(a.fileSaveAs, "fileSaveAs", tr("Save &As..."), tr("Save the active document with a new name"))
        ->setShortcuts(StandardKeys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
    connect(a.fileSaveAs, &QAction::triggered, this, [this] {
        if (CFiguresWindow* figures = ActiveFiguresWindow())
            figures->OnFileSaveAs();
        else
            ForActiveDocument([](CSkirmaDoc& document) { document.OnFileSaveAs(); });
    });
    Add(a.recentPlaceholder, "recentFile", tr("Recent File"), tr("Open this document"))->setEnabled(false);
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        Add(a.recent[i], "", QString(), tr("Open this document"))
            ->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        connect(a.recent[i], &QAction::triggered, this, [this, i] { emit recentFileRequested(i); });
    }
    Add(a.exit, "exit", tr("E&xit"), tr("Quit the application; prompts to save documents"))
        ->setShortcuts(StandardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}));
    connect(a.exit, &QAction::triggered, this, &QWidget::close);

    // Undo and Redo act on the history of the active document and name its step.
    undoGroup_ = new QUndoGroup(this);
    a.undo = undoGroup_->createUndoAction(this, tr("&Undo"));
    a.undo->setObjectName(QStringLiteral("undo"));
    a.undo->setStatusTip(tr("Undo the last action"));
    a.undo->setShortcuts(StandardKeys(
        QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}));
    addAction(a.undo);
    a.redo = undoGroup_->createRedoAction(this, tr("&Redo"));
    a.redo->setObjectName(QStringLiteral("redo"));
    a.redo->setStatusTip(tr("Redo the last action undone"));
    a.redo->setShortcuts(StandardKeys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                           QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    addAction(a.redo);
    Add(a.cut, "cut", tr("Cu&t"), tr("Cut the selection and put it on the Clipboard"), "cut")
        ->setShortcuts(StandardKeys(QKeySequence::Cut, {QKeySequence(Qt::CTRL | Qt::Key_X)}));
    onDocument(a.cut, &CSkirmaDoc::OnCut);
    Add(a.copy, "copy", tr("&Copy"), tr("Copy the active pane or table and put it on the Clipboard"), "copy")
        ->setShortcuts(StandardKeys(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)}));
    connect(a.copy, &QAction::triggered, this, &CMainFrame::CopyActive);
    Add(a.paste, "paste", tr("&Paste"),
        tr("Add the tables of a turn report on the Clipboard to the forces of the active document"), "paste")
        ->setShortcuts(StandardKeys(QKeySequence::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V)}));
    connect(a.paste, &QAction::triggered, this, [this] {
        const std::string text = PastedText(QApplication::clipboard()->mimeData());
        ForActiveDocument([&text](CSkirmaDoc& document) { document.OnPaste(text); });
    });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::RefreshCommands);
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::RefreshCommands);
    // What the active window shows, on paper or in a PDF file.
    printing_ = std::make_unique<CPrintCommands>(this);
    Add(a.print, "print", tr("&Print..."), tr("Print what the active window shows"))
        ->setShortcuts(StandardKeys(QKeySequence::Print, {QKeySequence(Qt::CTRL | Qt::Key_P)}));
    connect(a.print, &QAction::triggered, this, [this] {
        if (std::optional<CPrintout> printout = ActivePrintout())
            printing_->Print(*printout);
    });
    Add(a.printPreview, "printPreview", tr("Print Pre&view"), tr("Show the pages that Print would print"));
    connect(a.printPreview, &QAction::triggered, this, [this] {
        if (std::optional<CPrintout> printout = ActivePrintout())
            printing_->Preview(*printout);
    });
    Add(a.exportPdf, "exportPdf", tr("&Export as PDF..."),
        tr("Write what the active window shows to a PDF file, as Print would print it"));
    connect(a.exportPdf, &QAction::triggered, this, [this] {
        std::optional<CPrintout> printout = ActivePrintout();
        CSkirmaDoc* document = ActiveDocument();
        if (!printout || document == nullptr)
            return;
        const QString path = printing_->ExportPdf(*printout, document->PathBeside(QStringLiteral(".pdf")));
        if (!path.isEmpty())
            ShowStatusMessage(tr("Exported %1").arg(QDir::toNativeSeparators(path)));
    });

    Add(a.font, "font", tr("&Font..."), tr("Change the display font"));
    connect(a.font, &QAction::triggered, this, &CMainFrame::fontRequested);
    Add(a.toolBar, "viewToolBar", tr("&Toolbar"), tr("Show or hide the toolbar"))->setCheckable(true);
    Add(a.statusBar, "viewStatusBar", tr("&Status Bar"), tr("Show or hide the status bar"))
        ->setCheckable(true);

    Add(a.clearStatistics, "clearStatistics", tr("&Clear Statistics"),
        tr("Clears the statistics from previous battles"));
    onDocument(a.clearStatistics, &CSkirmaDoc::OnClearStatistics);
    Add(a.fight, "fight", tr("&Fight..."), tr("Begin battle simulations"), "fight")
        ->setShortcut(QKeySequence(Qt::Key_F5));
    onDocument(a.fight, &CSkirmaDoc::OnFight);
    Add(a.detailedFight, "detailedFight", tr("&Detailed Fight..."), tr("Begin a detailed battle simulation"))
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    onDocument(a.detailedFight, &CSkirmaDoc::OnDetailedFight);
    Add(a.distribution, "distribution", tr("Dis&tribution"),
        tr("Show the distribution of the ships left and the survival intervals"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(a.distribution, &QAction::triggered, this, [this] {
        if (std::shared_ptr<CSkirmaDoc> document = ActiveSharedDocument())
            ShowDistribution(std::move(document));
    });
    Add(a.exactOdds, "exactOdds", tr("&Exact Odds"),
        tr("Compute the exact odds of a small battle instead of fighting it"));
    connect(a.exactOdds, &QAction::triggered, this, [this] {
        if (std::shared_ptr<CSkirmaDoc> document = ActiveSharedDocument())
            ShowExactOdds(std::move(document));
    });
    Add(a.sweep, "sweep", tr("S&weep..."), tr("Fight the battle for each value of one field of a group"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    onDocument(a.sweep, &CSkirmaDoc::OnSweep);
    Add(a.find, "battleFind", tr("F&ind..."),
        tr("What do I need? Find the value of a group's field that meets a goal"));
    onDocument(a.find, &CSkirmaDoc::OnFind);

    Add(a.races, "races", tr("&Races..."), tr("Information about races in battle"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    onDocument(a.races, &CSkirmaDoc::OnRaces);
    Add(a.ships, "ships", tr("&Ships..."), tr("Information about ships in battle"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    onDocument(a.ships, &CSkirmaDoc::OnShips);
    Add(a.groupsNew, "groupsNew", tr("&New..."), tr("Add a new group of ships"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    onDocument(a.groupsNew, &CSkirmaDoc::OnGroupsNew);
    Add(a.groupsEdit, "groupsEdit", tr("&Edit..."), tr("Edit an existing group of ships"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    onDocument(a.groupsEdit, &CSkirmaDoc::OnGroupsEdit);
    // Delete in the forces pane, where the selection is; it can be undone.
    Add(a.groupsDelete, "groupsDelete", tr("&Delete"), tr("Delete an existing group of ships"))
        ->setShortcut(QKeySequence(Qt::Key_Delete));
    onDocument(a.groupsDelete, &CSkirmaDoc::OnGroupsDelete);

    Add(a.newWindow, "newWindow", tr("&New Window"), tr("Open another window for the active document"));
    connect(a.newWindow, &QAction::triggered, this, &CMainFrame::NewWindow);
    Add(a.closeWindow, "closeWindow", tr("C&lose Window"), tr("Close the active window"))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4)});
    connect(a.closeWindow, &QAction::triggered, mdiArea_, &QMdiArea::closeActiveSubWindow);
    Add(a.cascade, "cascade", tr("&Cascade"), tr("Arrange windows so they overlap"));
    connect(a.cascade, &QAction::triggered, this, &CMainFrame::Cascade);
    Add(a.tile, "tile", tr("&Tile"), tr("Arrange windows as non-overlapping tiles"));
    connect(a.tile, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
    Add(a.nextPane, "nextPane", tr("Next Pane"), tr("Switch to the next window pane"))
        ->setShortcut(QKeySequence(Qt::Key_F6));
    connect(a.nextPane, &QAction::triggered, this, [this] { NextPane(false); });
    Add(a.previousPane, "previousPane", tr("Previous Pane"), tr("Switch back to the previous window pane"))
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(a.previousPane, &QAction::triggered, this, [this] { NextPane(true); });

    Add(a.contents, "contents", tr("&Contents"), tr("Open the user guide"))
        ->setShortcuts(StandardKeys(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1)}));
    connect(a.contents, &QAction::triggered, this, &CMainFrame::helpRequested);
    Add(a.about, "about", tr("&About Skirma..."),
        tr("Display program information, version number and copyright"), "about");
    connect(a.about, &QAction::triggered, this, &CMainFrame::aboutRequested);
}

void CMainFrame::CreateMenus()
{
    Actions& a = *actions_;
    auto addRecentFiles = [&a](QMenu* menu) {
        menu->addAction(a.recentPlaceholder);
        for (QAction* recent : a.recent)
            menu->addAction(recent);
    };

    fileMenu_ = new QMenu(tr("&File"), this);
    fileMenu_->addActions({a.fileNew, a.fileOpen});
    fileMenu_->addSeparator();
    addRecentFiles(fileMenu_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(a.exit);

    documentFileMenu_ = new QMenu(tr("&File"), this);
    documentFileMenu_->addActions(
        {a.fileNew, a.fileOpen, a.fileClose, a.fileSave, a.fileSaveAs, a.exportPdf});
    documentFileMenu_->addSeparator();
    documentFileMenu_->addActions({a.print, a.printPreview});
    documentFileMenu_->addSeparator();
    addRecentFiles(documentFileMenu_);
    documentFileMenu_->addSeparator();
    documentFileMenu_->addAction(a.exit);

    editMenu_ = new QMenu(tr("&Edit"), this);
    editMenu_->addActions({a.undo, a.redo});
    editMenu_->addSeparator();
    editMenu_->addActions({a.cut, a.copy, a.paste});

    viewMenu_ = new QMenu(tr("&View"), this);
    viewMenu_->addActions({a.font, a.toolBar, a.statusBar});

    battleMenu_ = new QMenu(tr("&Battle"), this);
    battleMenu_->addAction(a.clearStatistics);
    battleMenu_->addSeparator();
    battleMenu_->addActions({a.fight, a.detailedFight});
    battleMenu_->addSeparator();
    battleMenu_->addActions({a.distribution, a.exactOdds, a.sweep, a.find});

    forcesMenu_ = new QMenu(tr("&Forces"), this);
    forcesMenu_->addActions({a.races, a.ships});
    QMenu* groups = forcesMenu_->addMenu(tr("&Groups"));
    groups->menuAction()->setObjectName(QStringLiteral("groups"));
    groups->addActions({a.groupsNew, a.groupsEdit, a.groupsDelete});
    // The selection decides Edit and Delete; it may have changed since the last refresh.
    connect(forcesMenu_, &QMenu::aboutToShow, this, &CMainFrame::RefreshCommands);

    windowMenu_ = new QMenu(tr("&Window"), this);
    connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::FillWindowMenu);
    FillWindowMenu();

    helpMenu_ = new QMenu(tr("&Help"), this);
    helpMenu_->addAction(a.contents);
    helpMenu_->addSeparator();
    helpMenu_->addAction(a.about);

    for (auto [menu, name] :
         {std::pair{fileMenu_, "fileMenu"}, std::pair{documentFileMenu_, "documentFileMenu"},
          std::pair{editMenu_, "editMenu"}, std::pair{viewMenu_, "viewMenu"},
          std::pair{battleMenu_, "battleMenu"}, std::pair{forcesMenu_, "forcesMenu"},
          std::pair{windowMenu_, "windowMenu"}, std::pair{helpMenu_, "helpMenu"}})
        menu->setObjectName(QString::fromLatin1(name));
    auto* mnemonics = new CMenuMnemonics(*menuBar());
    for (QMenu* menu : {fileMenu_, documentFileMenu_, editMenu_, viewMenu_, battleMenu_, forcesMenu_,
                        windowMenu_, helpMenu_})
        mnemonics->Watch(*menu);
}

void CMainFrame::ShowMenus()
{
    const bool documentMenus = !DocumentWindows().empty();
    if (documentMenus == documentMenus_)
        return;
    documentMenus_ = documentMenus;
    QMenuBar* bar = menuBar();
    bar->clear();
    if (documentMenus) {
        for (QMenu* menu :
             {documentFileMenu_, editMenu_, viewMenu_, battleMenu_, forcesMenu_, windowMenu_, helpMenu_})
            bar->addMenu(menu);
    } else {
        for (QMenu* menu : {fileMenu_, viewMenu_, helpMenu_})
            bar->addMenu(menu);
    }
}

void CMainFrame::FillWindowMenu()
{
    Actions& a = *actions_;
    // Created again each time: the entries name the open windows, the active one checked.
    for (QAction* action : windowMenu_->actions())
        if (action != a.newWindow && action != a.closeWindow && action != a.cascade && action != a.tile)
            delete action;
    windowMenu_->clear();
    windowMenu_->addActions({a.newWindow, a.closeWindow, a.cascade, a.tile});
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        auto* documentWindow = qobject_cast<CSkirmaSplitter*>(window);
        if (documentWindow == nullptr ? window->isVisible() : !documentWindow->IsClosed())
            windows.push_back(window);
    }
    if (windows.empty())
        return;
    windowMenu_->addSeparator();
    const QMdiSubWindow* active = mdiArea_->currentSubWindow();
    constexpr int kListed = 9;
    for (std::size_t i = 0; i < windows.size() && i < kListed; ++i) {
        QMdiSubWindow* window = windows[i];
        QString title = ShownTitle(*window);
        title.replace('&', "&&");
        QAction* entry = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        entry->setObjectName(QStringLiteral("window%1").arg(i + 1));
        entry->setStatusTip(tr("Activate this window"));
        entry->setCheckable(true);
        entry->setChecked(window == active);
        connect(entry, &QAction::triggered, this, [this, window] { ActivateWindow(window); });
    }
}

void CMainFrame::CreateToolBar()
{
    Actions& a = *actions_;
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 15));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->addActions({a.fileNew, a.fileOpen, a.fileSave});
    bar->addSeparator();
    bar->addActions({a.cut, a.copy, a.paste});
    bar->addSeparator();
    bar->addAction(a.fight);
    bar->addSeparator();
    bar->addAction(a.about);
    addToolBar(Qt::TopToolBarArea, bar);

    a.toolBar->setChecked(true);
    connect(a.toolBar, &QAction::toggled, bar, &QWidget::setVisible);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    // A normal widget of the status bar is covered while a menu prompt is shown.
    auto* ready = new QLabel(tr("Ready"));
    ready->setObjectName(QStringLiteral("Ready"));
    bar->addWidget(ready, 1);
    // The battles that the active document's figures are made of.
    battles_ = new QLabel;
    battles_->setObjectName(QStringLiteral("battlesFought"));
    bar->addPermanentWidget(battles_);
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
    RefreshIndicators();

    actions_->statusBar->setChecked(true);
    connect(actions_->statusBar, &QAction::toggled, bar, &QWidget::setVisible);
}

void CMainFrame::RefreshIndicators()
{
    const LockKeys keys = ReadLockKeys();
    // Like any greyed item: the text of a key that is off is shown disabled.
    capsLock_->setEnabled(keys.capsLock);
    numLock_->setEnabled(keys.numLock);
    scrollLock_->setEnabled(keys.scrollLock);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        // The close box of a document window, and every other way of closing one.
        if (auto* window = qobject_cast<CSkirmaSplitter*>(watched);
            window != nullptr && window->mdiArea() == mdiArea_ && !ConfirmWindowClose(*window)) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
        RefreshIndicators();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::SetRecentFiles(const QStringList& paths)
{
    Actions& a = *actions_;
    a.recentPlaceholder->setVisible(paths.isEmpty());
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        QAction* entry = a.recent[i];
        entry->setVisible(i < paths.size());
        if (i < paths.size()) {
            QString name = CRecentFileList::Abbreviate(paths[i]);
            name.replace('&', "&&");
            entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        }
    }
}

void CMainFrame::SetDisplayFont(const QFont& font)
{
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
    CSkirmaDoc& shown = *document;
    auto* window = new CSkirmaSplitter(std::move(document), displayFont_);
    mdiArea_->addSubWindow(window);
    window->setStyle(subWindowStyle_);
    window->FitInto(mdiArea_->viewport()->size());
    connect(window, &CSkirmaSplitter::closed, this, &CMainFrame::WindowClosed);
    connect(&shown, &CSkirmaDoc::viewsUpdated, this, &CMainFrame::RefreshCommands, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::titleChanged, this, &CMainFrame::DocumentTitleChanged, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::modifiedChanged, this, &CMainFrame::RefreshTitle, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::sweepFinished, this, &CMainFrame::SweepFinished, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::findFinished, this, &CMainFrame::FindFinished, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::statusMessage, this, &CMainFrame::ShowStatusMessage, Qt::UniqueConnection);
    undoGroup_->addStack(&shown.UndoStack());
    NumberWindows(shown);
    ShowMenus();
    window->show();
    ActivateWindow(window);
    RefreshCommands();
    return window;
}

void CMainFrame::WindowClosed(CSkirmaSplitter* window)
{
    // The windows of figures go with the document's last document window.
    if (WindowsOf(window->Document()).empty())
        for (CFiguresWindow* figures : FiguresWindowsOf(window->Document()))
            figures->close();
    NumberWindows(window->Document());
    ShowMenus();
    RefreshCommands();
    RefreshTitle();
}

bool CMainFrame::ConfirmWindowClose(CSkirmaSplitter& window)
{
    if (closeConfirmed_ || window.IsClosed() || WindowsOf(window.Document()).size() > 1)
        return true;
    return window.Document().SaveModified();
}

void CMainFrame::DocumentTitleChanged()
{
    if (auto* document = qobject_cast<CSkirmaDoc*>(sender()))
        NumberWindows(*document);
    RefreshTitle();
}

void CMainFrame::NumberWindows(const CSkirmaDoc& document)
{
    const std::vector<CSkirmaSplitter*> windows = WindowsOf(document);
    for (std::size_t i = 0; i < windows.size(); ++i)
        windows[i]->SetNumber(windows.size() > 1 ? static_cast<int>(i) + 1 : 0);
}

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

CFiguresWindow* CMainFrame::ShowExactOdds(std::shared_ptr<CSkirmaDoc> document)
{
    CExactOdds odds = CExactOddsWindow::Compute(document->battle, this);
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
    if (window != nullptr) {
        window->SetOdds(std::move(odds), std::move(forces));
        ActivateWindow(window);
        return window;
    }
    window = new CExactOddsWindow(std::move(document), displayFont_);
    window->SetOdds(std::move(odds), std::move(forces));
    AddFiguresWindow(window);
    return window;
}

void CMainFrame::AddFiguresWindowOfSender(
    const std::function<CFiguresWindow*(std::shared_ptr<CSkirmaDoc>)>& make)
{
    auto* document = qobject_cast<CSkirmaDoc*>(sender());
    const std::vector<CSkirmaSplitter*> windows =
        document != nullptr ? WindowsOf(*document) : std::vector<CSkirmaSplitter*>();
    if (!windows.empty())
        AddFiguresWindow(make(windows.front()->SharedDocument()));
}

void CMainFrame::SweepFinished(const CSweepResult& result)
{
    AddFiguresWindowOfSender([&](std::shared_ptr<CSkirmaDoc> document) {
        return new CSweepWindow(std::move(document), result, displayFont_);
    });
}

void CMainFrame::FindFinished(const CFindResult& result)
{
    AddFiguresWindowOfSender([&](std::shared_ptr<CSkirmaDoc> document) {
        return new CFindWindow(std::move(document), result, displayFont_);
    });
}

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
    return qobject_cast<CFiguresWindow*>(mdiArea_->currentSubWindow());
}

std::shared_ptr<CSkirmaDoc> CMainFrame::ActiveSharedDocument() const
{
    if (CFiguresWindow* figures = ActiveFiguresWindow())
        return figures->SharedDocument();
    CSkirmaSplitter* window = ActiveWindow();
    return window != nullptr ? window->SharedDocument() : nullptr;
}

void CMainFrame::ActivateWindow(QMdiSubWindow* window)
{
    if (window->isMinimized())
        window->showNormal();
    mdiArea_->setActiveSubWindow(window);
    window->raise();
}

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
    std::erase_if(windows, [&document](CSkirmaSplitter* window) { return &window->Document() != &document; });
    return windows;
}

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
    return window != nullptr && !window->IsClosed() ? window : nullptr;
}

CSkirmaDoc* CMainFrame::ActiveDocument() const
{
    return ActiveSharedDocument().get();
}

void CMainFrame::CloseDocument(CSkirmaDoc& document)
{
    if (!document.SaveModified())
        return;
    // Closing the last window ends the document.
    closeConfirmed_ = true;
    for (CSkirmaSplitter* window : WindowsOf(document))
        window->close();
    closeConfirmed_ = false;
}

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
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
                     2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    int k = 0;
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        QPoint at(k * step, k * step);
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
    if (CSkirmaSplitter* active = ActiveWindow())
        active->ActivateNextPane(previous);
}

std::optional<CPrintout> CMainFrame::ActivePrintout() const
{
    if (const CFiguresWindow* figures = ActiveFiguresWindow())
        return figures->Printout();
    if (const CSkirmaSplitter* window = ActiveWindow())
        return window->Printout();
    return std::nullopt;
}

void CMainFrame::RefreshCommands()
{
    Actions& a = *actions_;
    CSkirmaDoc* document = ActiveDocument();
    const bool open = document != nullptr;
    for (QAction* action : {a.fileClose, a.fileSave, a.fileSaveAs, a.clearStatistics, a.fight,
                            a.detailedFight, a.distribution, a.exactOdds, a.sweep, a.find, a.races, a.ships,
                            a.groupsNew, a.newWindow, a.closeWindow, a.cascade, a.tile})
        action->setEnabled(open);
    // A document window and every window of figures show something to print.
    for (QAction* action : {a.print, a.printPreview, a.exportPdf})
        action->setEnabled(open);
    const bool selection = open && HasSelection(document->battle, document->selection);
    a.groupsEdit->setEnabled(selection);
    // Delete and Cut take the selection of the pane with the keyboard, which only the
    // forces pane has: not from the results pane, nor from a window of figures.
    CSkirmaSplitter* window = ActiveWindow();
    const bool groupInFocus = selection && window != nullptr && window->ActivePane() == window->ForcesView();
    a.groupsDelete->setEnabled(groupInFocus);
    a.cut->setEnabled(groupInFocus);
    // Copy takes a pane, or the table of a window of figures that has one.
    CFiguresWindow* figures = ActiveFiguresWindow();
    a.copy->setEnabled(ActiveWindow() != nullptr || (figures != nullptr && figures->CanCopy()));
    a.paste->setEnabled(open && HoldsPastable(QApplication::clipboard()->mimeData()));
    const bool csv = figures != nullptr && figures->SavesCsv();
    a.fileSaveAs->setText(csv ? tr("Save Sweep &As CSV...") : tr("Save &As..."));
    a.fileSaveAs->setStatusTip(csv ? tr("Save the figures of the sweep as CSV with a new name")
                                   : tr("Save the active document with a new name"));
    undoGroup_->setActiveStack(open ? &document->UndoStack() : nullptr);
    RefreshBattlesFought();
}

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
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = DraggedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so that the program the files came from is not
    // kept waiting while a message about a file is shown.
    QTimer::singleShot(0, this, [this, paths] { emit filesDropped(paths); });
}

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
    closeConfirmed_ = true;
    mdiArea_->closeAllSubWindows();
    closeConfirmed_ = false;
    event->accept();
}
