#include "app/figureswindow.h"

#include "app/skirmadoc.h"

CFiguresWindow::CFiguresWindow(std::shared_ptr<CSkirmaDoc> document) : document_(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/icons/document.xpm")));
}

CFiguresWindow::~CFiguresWindow() = default;

void CFiguresWindow::OnFileSave()
{
    document_->OnFileSave();
}

void CFiguresWindow::OnFileSaveAs()
{
    document_->OnFileSaveAs();
}
