#pragma once

#include <QMdiSubWindow>
#include <memory>

#include "app/printout.h"

class CForcesView;
class CResultView;
class CTableView;
class CSkirmaDoc;
class QFont;
class QSplitter;
class QWidget;

// A window's title as its title bar shows it: Qt's marker "[*]" a star while the window
// is modified, and nothing otherwise.
QString ShownTitle(const QWidget& window);

// A document window: the forces pane above the results pane, with a bar between them.
class CSkirmaSplitter : public QMdiSubWindow {
    Q_OBJECT
public:
    CSkirmaSplitter(std::shared_ptr<CSkirmaDoc> document, const QFont& displayFont);
    ~CSkirmaSplitter() override;

    CSkirmaDoc& Document() const { return *document_; }
    std::shared_ptr<CSkirmaDoc> SharedDocument() const { return document_; }
    CForcesView* ForcesView() const { return forces_; }
    CResultView* ResultView() const { return results_; }
    // True from the moment the window has been closed until it is deleted.
    bool IsClosed() const { return closed_; }

    void SetDisplayFont(const QFont& font);
    // The size the panes' tables need, as far as the area has room: the results pane
    // keeps the rows of its table and the forces pane takes the rest.
    void FitInto(const QSize& area);

    // Moves the keyboard focus to the other pane (F6, Shift+F6).
    void ActivateNextPane(bool previous);
    // The pane that has, or last had, the keyboard in this window.
    CTableView* ActivePane() const;

    // File > Print: the forces and the results as the panes show them, in their font.
    CPrintout Printout() const;

    // The document's title, with ":" and the window's number when several show it, and
    // the mark of a modified document.
    void SetNumber(int number);

signals:
    void closed(CSkirmaSplitter* window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Closed();

    std::shared_ptr<CSkirmaDoc> document_;
    QSplitter* splitter_;
    CForcesView* forces_;
    CResultView* results_;
    bool closed_ = false;
};
