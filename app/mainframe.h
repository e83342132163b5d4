#pragma once

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CBatchDriver;
class CFiguresWindow;
class CPrintCommands;
class CPrintout;
class CSkirmaDoc;
class CSkirmaSplitter;
struct CSweepResult;
struct CFindResult;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStyle;
class QUndoGroup;

// The main window: menus, toolbar, status bar and the area of the document windows,
// which is the one list of them. Commands of a document go to the active one; the
// application's own commands are signalled.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The window cannot be closed while the driver runs a batch.
    explicit CMainFrame(const CBatchDriver& batches);
    ~CMainFrame() override;

    // Room for a document window's panes in the display font, besides the bars.
    QSize sizeHint() const override;

    // A new document window on the document, shown and made active.
    CSkirmaSplitter* CreateDocumentWindow(std::shared_ptr<CSkirmaDoc> document);
    void ActivateWindow(QMdiSubWindow* window);
    // Battle > Distribution: the document's distribution window, opened or brought forward.
    CFiguresWindow* ShowDistribution(std::shared_ptr<CSkirmaDoc> document);
    // Battle > Exact Odds: the odds computed and shown in the document's exact odds
    // window, opened or brought forward; null, after offering a batch instead, when the
    // battle is too large.
    CFiguresWindow* ShowExactOdds(std::shared_ptr<CSkirmaDoc> document);
    // The windows of figures of the document, in the order they were opened.
    std::vector<CFiguresWindow*> FiguresWindowsOf(const CSkirmaDoc& document) const;
    // The active window of figures, if the active window is one.
    CFiguresWindow* ActiveFiguresWindow() const;
    // The open document windows, in the order they were opened.
    std::vector<CSkirmaSplitter*> DocumentWindows() const;
    std::vector<CSkirmaSplitter*> WindowsOf(const CSkirmaDoc& document) const;
    // The documents of the open windows, in the order of their first windows.
    std::vector<CSkirmaDoc*> Documents() const;
    CSkirmaSplitter* ActiveWindow() const;
    // The document of the active window: a document window or a window of figures.
    CSkirmaDoc* ActiveDocument() const;
    // Closes every window of the document, and so the document, once a modified one
    // has been saved or its changes discarded; the user may keep it open instead.
    void CloseDocument(CSkirmaDoc& document);

    // Every pane, and every pane opened later, draws in the font.
    void SetDisplayFont(const QFont& font);
    // The entries of the recent-file list, most recent first.
    void SetRecentFiles(const QStringList& paths);

    // What the enabling of the commands depends on.
    struct CommandState {
        CSkirmaDoc* document = nullptr;    // of the active window
        CSkirmaSplitter* window = nullptr; // the active document window
        CFiguresWindow* figures = nullptr; // the active window of figures
        bool selection = false;            // the active document has a group selected
    };

    // The menus, the enabled states of the commands and the title follow the active
    // document, its selection and the open windows.
    void RefreshCommands();
    void RefreshTitle();

signals:
    void newRequested();
    void openRequested();
    void recentFileRequested(int index);
    // Files dropped onto the window, to be opened.
    void filesDropped(const QStringList& paths);
    void fontRequested();
    void aboutRequested();
    void helpRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The status-bar indicators of the lock keys.
    void RefreshIndicators();
    // "Battles fought: N" of the active document in the status bar.
    void RefreshBattlesFought();
    void WindowClosed(CSkirmaSplitter* window);
    // Whether the window may close: the last window of a modified document asks first.
    bool ConfirmWindowClose(CSkirmaSplitter& window);
    void DocumentTitleChanged();
    void ShowStatusMessage(const QString& text);
    // A sweep of the sending document has ended: a window shows its result.
    void SweepFinished(const CSweepResult& result);
    // A goal search of the sending document has ended: a window shows its answer.
    void FindFinished(const CFindResult& result);
    // The window that make makes for the sending document, added when it has a window.
    void AddFiguresWindowOfSender(const std::function<CFiguresWindow*(std::shared_ptr<CSkirmaDoc>)>& make);
    void AddFiguresWindow(CFiguresWindow* window);
    std::shared_ptr<CSkirmaDoc> ActiveSharedDocument() const;
    // The titles of the document's windows, numbered when there are several.
    void NumberWindows(const CSkirmaDoc& document);

    struct Actions;
    // Whether a command can be chosen, from what is active.
    using Condition = bool (*)(const CommandState&);
    struct Enabling {
        QAction* action;
        Condition enabled;
    };
    // A command of the window, as its menu item, toolbar button and keys. Without a
    // condition it can always be chosen.
    QAction* Declare(const char* name, const QString& text, const QString& statusTip,
                     std::function<void()> handler, Condition enabled = nullptr, const QString& icon = {});
    // The document command on the active document.
    std::function<void()> OnDocument(void (CSkirmaDoc::*command)());
    // The window of figures that show makes for the active document.
    std::function<void()> ShowFigures(CFiguresWindow* (CMainFrame::*show)(std::shared_ptr<CSkirmaDoc>));
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    CommandState CurrentState() const;
    // Without a document window the menu bar shows File, View and Help, and the File
    // menu no commands of a document.
    void ShowDocumentMenus();
    void FillFileMenu();
    void FillWindowMenu();
    // What File > Print prints: the active window as it shows, if there is one.
    std::optional<CPrintout> ActivePrintout() const;
    void NextPane(bool previous);
    // Edit > Copy: the active pane as tab-separated text with its headings, or the
    // table of the active window of figures.
    void CopyActive();
    // Window > Cascade: the windows overlapping, each at the size its content wants.
    void Cascade();
    void NewWindow();
    template <class Command> void ForActiveDocument(Command command);

    static constexpr int kStatusMessageMs = 5000;

    const CBatchDriver& batches_;
    QUndoGroup* undoGroup_ = nullptr;
    QStyle* subWindowStyle_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    std::unique_ptr<Actions> actions_;
    std::vector<Enabling> enablings_; // of the commands with a condition, refreshed together
    std::unique_ptr<CPrintCommands> printing_;
    QFont displayFont_;
    bool documentMenus_ = true;   // so that the first refresh sets the menus
    bool closeConfirmed_ = false; // while windows close whose documents have been asked about
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* battleMenu_ = nullptr;
    QMenu* forcesMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QLabel* battles_ = nullptr;
    QLabel* capsLock_ = nullptr;
    QLabel* numLock_ = nullptr;
    QLabel* scrollLock_ = nullptr;
};
