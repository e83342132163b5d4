/*
 * Builds a document window with the forces above the results, shares its height between them, and
 * draws both tables afresh for printing. The window shares ownership of the document while the
 * panes are given only a reference, so the panes must go first. Closing and deletion both end in
 * Closed, which emits its signal once.
 */
#include "app/splitter.h"

#include <QCloseEvent>
#include <QSplitter>

#include "app/skirmadoc.h"
#include "app/tableview.h"
#include "battle/battle.h"
#include "battle/groupselection.h"
#include "res/resources.h"
#include "tables/forcestable.h"
#include "tables/resultstable.h"

CSkirmaSplitter::CSkirmaSplitter(std::shared_ptr<CSkirmaDoc> document, const QFont& displayFont)
    : document_(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(WindowIcon(QStringLiteral("document")));
    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->setObjectName(QStringLiteral("panes"));
    forces_ = new CForcesView(*document_, displayFont, splitter_);
    results_ = new CResultView(*document_, displayFont, splitter_);
    splitter_->addWidget(forces_);
    splitter_->addWidget(results_);
    setWidget(splitter_);
    // The title has to carry Qt's [*] marker before setWindowModified is called.
    SetNumber(0);
    setWindowModified(document_->IsModified());
    connect(document_.get(), &CSkirmaDoc::modifiedChanged, this, &QWidget::setWindowModified);
    setFocusProxy(forces_);
}

CSkirmaSplitter::~CSkirmaSplitter()
{
    // A window deleted without being closed (the main window going) is closed too.
    Closed();
    // The panes go before the document they draw.
    delete splitter_;
}

void CSkirmaSplitter::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    // Qt's handler may refuse the close; the window then stays open and nothing is told.
    if (event->isAccepted())
        Closed();
}

void CSkirmaSplitter::Closed()
{
    if (closed_)
        return;
    // Set before the signal, so that listeners find IsClosed true and the destructor's later call
    // does nothing.
    closed_ = true;
    emit closed(this);
}

void CSkirmaSplitter::SetDisplayFont(const QFont& font)
{
    forces_->SetDisplayFont(font);
    results_->SetDisplayFont(font);
}

void CSkirmaSplitter::FitInto(const QSize& area)
{
    const QSize wanted = sizeHint();
    // The minimum is applied last and so wins over the area.
    const QSize size = wanted.boundedTo(area).expandedTo(minimumSizeHint());
    resize(size);
    // What the frame and the bar between the panes take is what the window wants
    // beyond what the panes want.
    const int panes =
        size.height() - (wanted.height() - forces_->sizeHint().height() - results_->sizeHint().height());
    // The results get at most half. With hints of 300 for the forces and 200 for the results and
    // 50 for the frame, a height of 550 leaves 500, split 300 and 200. A height of 350 leaves 300,
    // split 150 and 150.
    const int results = std::min(results_->sizeHint().height(), panes / 2);
    splitter_->setSizes({panes - results, results});
}

CPrintout CSkirmaSplitter::Printout() const
{
    // Paper shows no selection: the forces are drawn with one of their own, empty.
    struct CUnselectedForces {
        // The empty selection is declared before the table, so it is initialized when the table is
        // built with it.
        explicit CUnselectedForces(const CBattle& battle) : table(battle, none) {}
        CGroupSelection none;
        CForcesTable table;
    };
    const CBattle& battle = document_->battle;
    // Shared pointers, because the drawing callbacks leave with the printout and need the tables
    // after this method returns.
    const auto forces = std::make_shared<CUnselectedForces>(battle);
    const auto results = std::make_shared<CResultsTable>(battle);
    CPrintout printout(document_->Title(), forces_->DisplayFont());
    printout.AddHeading(tr("Forces"));
    printout.AddTextTable(
        CForcesTable::kHeadingRows, [forces](CTextCanvas& canvas) { forces->table.DrawHeadings(canvas); },
        [forces](CTextCanvas& canvas) { forces->table.DrawForces(canvas, CRect{}); });
    printout.AddHeading(tr("Results"));
    printout.AddText(tr("Battles fought: %1").arg(battle.Statistics().battleCount));
    printout.AddTextTable(
        CResultsTable::kHeadingRows, [results](CTextCanvas& canvas) { results->DrawHeadings(canvas); },
        [results](CTextCanvas& canvas) { results->DrawResults(canvas); });
    return printout;
}

void CSkirmaSplitter::SetNumber(int number)
{
    // Number 2 of fleet.txt gives fleet.txt:2, and 0 leaves the number out.
    const QString title =
        number > 0 ? QStringLiteral("%1:%2").arg(document_->Title()).arg(number) : document_->Title();
    setWindowTitle(title + QStringLiteral("[*]"));
}

QString ShownTitle(const QWidget& window)
{
    QString title = window.windowTitle();
    return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

void CSkirmaSplitter::ActivateNextPane(bool /*previous*/)
{
    // Two panes: the next one and the previous one are the same.
    if (forces_->hasFocus())
        results_->setFocus(Qt::OtherFocusReason);
    else
        forces_->setFocus(Qt::OtherFocusReason);
}

CTableView* CSkirmaSplitter::ActivePane() const
{
    // focusWidget remembers the child last focused even while the window is inactive. With none
    // yet, the forces pane is the answer.
    if (splitter_->focusWidget() == results_)
        return results_;
    return forces_;
}
