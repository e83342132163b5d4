#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <vector>

class CSkirmaApp;
class CSkirmaDoc;
class CSkirmaSplitter;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

// The main window: menus, toolbar, status bar and the area of the document windows.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CSkirmaApp& app);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return mdiArea_; }
    QToolBar* ToolBar() const { return toolBar_; }

    // A new document window on the document, shown and made active.
    CSkirmaSplitter* CreateDocumentWindow(std::shared_ptr<CSkirmaDoc> document);
    void ActivateWindow(CSkirmaSplitter* window);
    // The document windows, in the order they were opened.
    const std::vector<CSkirmaSplitter*>& DocumentWindows() const { return windows_; }
    CSkirmaSplitter* ActiveWindow() const;
    CSkirmaDoc* ActiveDocument() const;

    // The enabled states of the commands and the title follow the active document,
    // its selection and the open windows.
    void RefreshCommands();
    void RefreshTitle();
    void RefreshRecentFiles();

    // The status-bar indicators of the lock keys.
    QLabel* Indicator(const QString& name) const;
    void RefreshIndicators();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CSkirmaSplitter;
    void WindowClosed(CSkirmaSplitter* window);

    struct Actions;
    QAction* Add(QAction*& action, const QString& text, const QString& statusTip, const QString& icon = {});
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ShowMenus();
    void FillWindowMenu();
    void ArrangeIcons();
    void NextPane(bool previous);
    void NewWindow();
    template <class Command> void ForActiveDocument(Command command);

    CSkirmaApp& app_;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::unique_ptr<Actions> actions_;
    std::vector<CSkirmaSplitter*> windows_;
    bool documentMenus_ = true; // so that the first ShowMenus sets the menus
    // Menus without and with a document window.
    QMenu* fileMenu_ = nullptr;
    QMenu* documentFileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* battleMenu_ = nullptr;
    QMenu* forcesMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QLabel* ready_ = nullptr;
    QLabel* capsLock_ = nullptr;
    QLabel* numLock_ = nullptr;
    QLabel* scrollLock_ = nullptr;
};
