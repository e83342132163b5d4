#include "app/splitter.h"

#include <QCloseEvent>
#include <QSplitter>

#include "app/skirmadoc.h"
#include "app/tableview.h"

CSkirmaSplitter::CSkirmaSplitter(std::shared_ptr<CSkirmaDoc> document, const QFont& displayFont, int height)
    : document_(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/icons/document.xpm")));
    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->setObjectName(QStringLiteral("panes"));
    forces_ = new CForcesView(*document_, displayFont, splitter_);
    results_ = new CResultView(*document_, displayFont, splitter_);
    splitter_->addWidget(forces_);
    splitter_->addWidget(results_);
    splitter_->setSizes({height / 2, height / 2});
    setWidget(splitter_);
    setWindowTitle(document_->Title());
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
    if (event->isAccepted())
        Closed();
}

void CSkirmaSplitter::Closed()
{
    if (closed_)
        return;
    closed_ = true;
    emit closed(this);
}

void CSkirmaSplitter::SetDisplayFont(const QFont& font)
{
    forces_->SetDisplayFont(font);
    results_->SetDisplayFont(font);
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
