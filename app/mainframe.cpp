#include "app/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/batchdriver.h"
#include "app/distributionwindow.h"
#include "app/exactoddswindow.h"
#include "app/figuretext.h"
#include "app/findwindow.h"
#include "app/lockkeys.h"
#include "app/menumnemonics.h"
#include "app/messageboxsink.h"
#include "app/recentfiles.h"
#include "app/skirmadoc.h"
#include "app/splitter.h"
#include "app/sweepwindow.h"
#include "app/tableview.h"
#include "dialogs/dialogstyle.h"
#include "model/battle.h"
#include "res/resources.h"

struct CMainFrame::Actions {
    // File
    QAction* fileNew = nullptr;
    QAction* fileOpen = nullptr;
    QAction* fileClose = nullptr;
    QAction* fileSave = nullptr;
    QAction* fileSaveAs = nullptr;
    QAction* recentPlaceholder = nullptr;
    QAction* recent[CRecentFileList::kSize] = {};
    QAction* exit = nullptr;
    // Edit, and Print, which has only its key: no handler, always disabled
    QAction* undo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* print = nullptr;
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
    QAction* cascade = nullptr;
    QAction* tile = nullptr;
    QAction* arrangeIcons = nullptr;
    QAction* nextPane = nullptr;
    QAction* previousPane = nullptr;
    // Help
    QAction* contents = nullptr;
    QAction* about = nullptr;
};

CMainFrame::CMainFrame(const CBatchDriver& batches) : batches_(batches), actions_(std::make_unique<Actions>())
{
    setWindowTitle(kAppTitle);
    setWindowIcon(WindowIcon(QStringLiteral("skirma")));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("documentArea"));
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
        RefreshCommands();
        RefreshTitle();
    });

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    ShowMenus();
    SetRecentFiles({});
    RefreshCommands();
    // Battle files dropped anywhere on the window open as documents.
    setAcceptDrops(true);
    // The lock keys can change while any window of the program has the keyboard.
    qApp->installEventFilter(this);
    resize(900, 700);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // Document windows first, while what they report their closing to still stands.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        window->disconnect(this);
        delete window;
    }
}

QAction* CMainFrame::Add(QAction*& action, const QString& text, const QString& statusTip, const QString& icon)
{
    action = new QAction(text, this);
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

    Add(a.fileNew, "&New\tCtrl+N", "Create a new document", "new")->setShortcut(QKeySequence("Ctrl+N"));
    connect(a.fileNew, &QAction::triggered, this, &CMainFrame::newRequested);
    Add(a.fileOpen, "&Open...\tCtrl+O", "Open an existing document", "open")
        ->setShortcut(QKeySequence("Ctrl+O"));
    connect(a.fileOpen, &QAction::triggered, this, &CMainFrame::openRequested);
    Add(a.fileClose, "&Close", "Close the active document");
    connect(a.fileClose, &QAction::triggered, this,
            [this] { ForActiveDocument([this](CSkirmaDoc& document) { CloseDocument(document); }); });
    // A window of figures saves what it shows, or its document.
    Add(a.fileSave, "&Save\tCtrl+S", "Save the active document", "save")->setShortcut(QKeySequence("Ctrl+S"));
    connect(a.fileSave, &QAction::triggered, this, [this] {
        if (CFiguresWindow* figures = ActiveFiguresWindow())
            figures->OnFileSave();
        else
            ForActiveDocument([](CSkirmaDoc& document) { document.OnFileSave(); });
    });
    Add(a.fileSaveAs, "Save &As...", "Save the active document with a new name");
    connect(a.fileSaveAs, &QAction::triggered, this, [this] {
        if (CFiguresWindow* figures = ActiveFiguresWindow())
            figures->OnFileSaveAs();
        else
            ForActiveDocument([](CSkirmaDoc& document) { document.OnFileSaveAs(); });
    });
    Add(a.recentPlaceholder, "Recent File", "Open this document")->setEnabled(false);
    for (int i = 0; i < CRecentFileList::kSize; ++i) {
        Add(a.recent[i], QString(), "Open this document");
        connect(a.recent[i], &QAction::triggered, this, [this, i] { emit recentFileRequested(i); });
    }
    Add(a.exit, "E&xit", "Quit the application; prompts to save documents");
    connect(a.exit, &QAction::triggered, this, &QWidget::close);

    Add(a.undo, "&Undo\tCtrl+Z", "Undo the last action")
        ->setShortcuts({QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")});
    Add(a.cut, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard", "cut")
        ->setShortcuts({QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")});
    Add(a.copy, "&Copy\tCtrl+C", "Copy the active pane and put it on the Clipboard", "copy")
        ->setShortcuts({QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")});
    connect(a.copy, &QAction::triggered, this, &CMainFrame::CopyActivePane);
    Add(a.paste, "&Paste\tCtrl+V", "Insert Clipboard contents", "paste")
        ->setShortcuts({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")});
    Add(a.print, "&Print...\tCtrl+P", "Print the active document")->setShortcut(QKeySequence("Ctrl+P"));
    // Nothing to undo, cut, paste or print: these have no handler.
    for (QAction* action : {a.undo, a.cut, a.paste, a.print})
        action->setEnabled(false);

    Add(a.font, "&Font", "Change the display font");
    connect(a.font, &QAction::triggered, this, &CMainFrame::fontRequested);
    Add(a.toolBar, "&Toolbar", "Show or hide the toolbar")->setCheckable(true);
    Add(a.statusBar, "&Status Bar", "Show or hide the status bar")->setCheckable(true);

    Add(a.clearStatistics, "&Clear Statistics", "Clears the statics from previous battles");
    onDocument(a.clearStatistics, &CSkirmaDoc::OnClearStatistics);
    Add(a.fight, "&Fight...", "Begin battle simulations", "fight");
    onDocument(a.fight, &CSkirmaDoc::OnFight);
    Add(a.detailedFight, "&Detailed Fight...", "Begin a detailed battle simulation");
    onDocument(a.detailedFight, &CSkirmaDoc::OnDetailedFight);
    Add(a.distribution, "Dis&tribution",
        "Show the distribution of the ships left and the survival intervals");
    connect(a.distribution, &QAction::triggered, this, [this] {
        if (std::shared_ptr<CSkirmaDoc> document = ActiveSharedDocument())
            ShowDistribution(std::move(document));
    });
    Add(a.exactOdds, tr("&Exact Odds"), tr("Compute the exact odds of a small battle instead of fighting it"))
        ->setObjectName(QStringLiteral("exactOdds"));
    connect(a.exactOdds, &QAction::triggered, this, [this] {
        if (std::shared_ptr<CSkirmaDoc> document = ActiveSharedDocument())
            ShowExactOdds(std::move(document));
    });
    Add(a.sweep, "S&weep...", "Fight the battle for each value of one field of a group");
    onDocument(a.sweep, &CSkirmaDoc::OnSweep);
    Add(a.find, "F&ind...", "What do I need? Find the value of a group's field that meets a goal")
        ->setObjectName(QStringLiteral("battleFind"));
    onDocument(a.find, &CSkirmaDoc::OnFind);

    Add(a.races, "&Races", "Information about races in battle");
    onDocument(a.races, &CSkirmaDoc::OnRaces);
    Add(a.ships, "&Ships", "Information about ships in battle");
    onDocument(a.ships, &CSkirmaDoc::OnShips);
    Add(a.groupsNew, "&New", "Add a new group of ships");
    onDocument(a.groupsNew, &CSkirmaDoc::OnGroupsNew);
    Add(a.groupsEdit, "&Edit", "Edit an existing group of ships");
    onDocument(a.groupsEdit, &CSkirmaDoc::OnGroupsEdit);
    Add(a.groupsDelete, "&Delete", "Delete an existing group of ships");
    onDocument(a.groupsDelete, &CSkirmaDoc::OnGroupsDelete);

    Add(a.newWindow, "&New Window", "Open another window for the active document");
    connect(a.newWindow, &QAction::triggered, this, &CMainFrame::NewWindow);
    Add(a.cascade, "&Cascade", "Arrange windows so they overlap");
    connect(a.cascade, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
    Add(a.tile, "&Tile", "Arrange windows as non-overlapping tiles");
    connect(a.tile, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
    Add(a.arrangeIcons, "&Arrange Icons", "Arrange icons at the bottom of the window");
    connect(a.arrangeIcons, &QAction::triggered, this, &CMainFrame::ArrangeIcons);
    Add(a.nextPane, "Next Pane", "Switch to the next window pane")->setShortcut(QKeySequence(Qt::Key_F6));
    connect(a.nextPane, &QAction::triggered, this, [this] { NextPane(false); });
    Add(a.previousPane, "Previous Pane", "Switch back to the previous window pane")
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(a.previousPane, &QAction::triggered, this, [this] { NextPane(true); });

    Add(a.contents, "&Contents\tF1", "Open the user guide")->setShortcut(QKeySequence(Qt::Key_F1));
    connect(a.contents, &QAction::triggered, this, &CMainFrame::helpRequested);
    Add(a.about, "&About Skirma...", "Display program information, version number and copyright", "about");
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

    fileMenu_ = new QMenu("&File", this);
    fileMenu_->addActions({a.fileNew, a.fileOpen});
    fileMenu_->addSeparator();
    addRecentFiles(fileMenu_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(a.exit);

    documentFileMenu_ = new QMenu("&File", this);
    documentFileMenu_->addActions({a.fileNew, a.fileOpen, a.fileClose, a.fileSave, a.fileSaveAs});
    documentFileMenu_->addSeparator();
    addRecentFiles(documentFileMenu_);
    documentFileMenu_->addSeparator();
    documentFileMenu_->addAction(a.exit);

    editMenu_ = new QMenu("&Edit", this);
    editMenu_->addAction(a.undo);
    editMenu_->addSeparator();
    editMenu_->addActions({a.cut, a.copy, a.paste});

    viewMenu_ = new QMenu("&View", this);
    viewMenu_->addActions({a.font, a.toolBar, a.statusBar});

    battleMenu_ = new QMenu("&Battle", this);
    battleMenu_->addAction(a.clearStatistics);
    battleMenu_->addSeparator();
    battleMenu_->addActions({a.fight, a.detailedFight});
    battleMenu_->addSeparator();
    battleMenu_->addActions({a.distribution, a.exactOdds, a.sweep, a.find});

    forcesMenu_ = new QMenu("&Forces", this);
    forcesMenu_->addActions({a.races, a.ships});
    QMenu* groups = forcesMenu_->addMenu("&Groups");
    groups->addActions({a.groupsNew, a.groupsEdit, a.groupsDelete});
    // The selection decides Edit and Delete; it may have changed since the last refresh.
    connect(forcesMenu_, &QMenu::aboutToShow, this, &CMainFrame::RefreshCommands);

    windowMenu_ = new QMenu("&Window", this);
    connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::FillWindowMenu);
    FillWindowMenu();

    helpMenu_ = new QMenu("&Help", this);
    helpMenu_->addAction(a.contents);
    helpMenu_->addSeparator();
    helpMenu_->addAction(a.about);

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
        if (action != a.newWindow && action != a.cascade && action != a.tile && action != a.arrangeIcons)
            delete action;
    windowMenu_->clear();
    windowMenu_->addActions({a.newWindow, a.cascade, a.tile, a.arrangeIcons});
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
        entry->setStatusTip(QStringLiteral("Activate this window"));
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
    auto* ready = new QLabel(QStringLiteral("Ready"));
    ready->setObjectName(QStringLiteral("Ready"));
    bar->addWidget(ready, 1);
    for (auto [label, text] :
         {std::pair{&capsLock_, "CAP"}, std::pair{&numLock_, "NUM"}, std::pair{&scrollLock_, "SCRL"}}) {
        *label = new QLabel(text);
        (*label)->setObjectName(text);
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
    const QSize area = mdiArea_->viewport()->size();
    const int height = std::max(200, area.height() * 3 / 4);
    CSkirmaDoc& shown = *document;
    auto* window = new CSkirmaSplitter(std::move(document), displayFont_, height);
    window->resize(std::max(400, area.width() * 3 / 4), height);
    mdiArea_->addSubWindow(window);
    connect(window, &CSkirmaSplitter::closed, this, &CMainFrame::WindowClosed);
    connect(&shown, &CSkirmaDoc::viewsUpdated, this, &CMainFrame::RefreshCommands, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::titleChanged, this, &CMainFrame::DocumentTitleChanged, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::modifiedChanged, this, &CMainFrame::RefreshTitle, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::sweepFinished, this, &CMainFrame::SweepFinished, Qt::UniqueConnection);
    connect(&shown, &CSkirmaDoc::findFinished, this, &CMainFrame::FindFinished, Qt::UniqueConnection);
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
    const QSize area = mdiArea_->viewport()->size();
    window->resize(std::min(window->width(), area.width() * 9 / 10),
                   std::min(window->height(), area.height() * 9 / 10));
    mdiArea_->addSubWindow(window);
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

void CMainFrame::CopyActivePane()
{
    if (CSkirmaSplitter* active = ActiveWindow())
        QApplication::clipboard()->setText(QString::fromStdString(active->ActivePane()->TabSeparatedText()));
}

void CMainFrame::NextPane(bool previous)
{
    if (CSkirmaSplitter* active = ActiveWindow())
        active->ActivateNextPane(previous);
}

void CMainFrame::ArrangeIcons()
{
    // Minimized windows in a row along the bottom edge, from the left.
    int x = 0;
    const int bottom = mdiArea_->viewport()->height();
    for (QMdiSubWindow* window : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        window->move(x, bottom - window->height());
        x += window->width();
    }
}

void CMainFrame::RefreshCommands()
{
    Actions& a = *actions_;
    CSkirmaDoc* document = ActiveDocument();
    const bool open = document != nullptr;
    for (QAction* action : {a.fileClose, a.fileSave, a.fileSaveAs, a.clearStatistics, a.fight,
                            a.detailedFight, a.distribution, a.exactOdds, a.sweep, a.find, a.races, a.ships,
                            a.groupsNew, a.newWindow, a.cascade, a.tile, a.arrangeIcons})
        action->setEnabled(open);
    const bool selection = open && document->battle.HasSelection();
    a.groupsEdit->setEnabled(selection);
    a.groupsDelete->setEnabled(selection);
    // Copy takes a pane, which only a document window has.
    a.copy->setEnabled(ActiveWindow() != nullptr);
}

void CMainFrame::RefreshTitle()
{
    CSkirmaDoc* document = ActiveDocument();
    setWindowTitle(document != nullptr ? QStringLiteral("%1 - %2[*]").arg(kAppTitle, document->Title())
                                       : QString(kAppTitle));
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
