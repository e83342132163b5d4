#include "app/splitter.h"

#include <QCloseEvent>
#include <QSplitter>

#include "app/mainframe.h"
#include "app/skirmaapp.h"
#include "app/skirmadoc.h"
#include "app/tableview.h"

CSkirmaSplitter::CSkirmaSplitter(std::shared_ptr<CSkirmaDoc> document, int height)
    : document_(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/icons/document.xpm")));
    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->setObjectName(QStringLiteral("panes"));
    forces_ = new CForcesView(*document_, splitter_);
    results_ = new CResultView(*document_, splitter_);
    splitter_->addWidget(forces_);
    splitter_->addWidget(results_);
    splitter_->setSizes({height / 2, height / 2});
    setWidget(splitter_);
    setWindowTitle(document_->Title());
    setFocusProxy(forces_);
    forces_->OnUpdate();
    results_->OnUpdate();
}

CSkirmaSplitter::~CSkirmaSplitter()
{
    if (CMainFrame* main = document_->App().MainFrame())
        main->WindowClosed(this);
    // The panes go before the document they draw.
    delete splitter_;
}

void CSkirmaSplitter::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        if (CMainFrame* main = document_->App().MainFrame())
            main->WindowClosed(this);
}

void CSkirmaSplitter::SetNumber(int number)
{
    setWindowTitle(number > 0 ? QStringLiteral("%1:%2").arg(document_->Title()).arg(number)
                              : document_->Title());
}

void CSkirmaSplitter::ActivateNextPane(bool /*previous*/)
{
    // Two panes: the next one and the previous one are the same.
    if (forces_->hasFocus())
        results_->setFocus(Qt::OtherFocusReason);
    else
        forces_->setFocus(Qt::OtherFocusReason);
}
