/*
 * Provides what windows of figures share: a title and modified mark that follow the document, a
 * scrolling content area, and helpers for the group list and table rows. The window holds a share
 * of the document, so the document lives at least as long as the window does. Save and Save As
 * pass to the document unless a derived class overrides them.
 */
#include "app/figureswindow.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include "app/skirmadoc.h"

namespace {

// The plain QScrollArea caps its size hint by the font's size; this one asks for all of the
// content. Both hints use widget() unchecked, so the content must be set before a layout asks for
// them.
class CContentArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame, frame);
    }
    QSize minimumSizeHint() const override
    {
        // Scroll bars beside a quarter of the content, at the least.
        const QSize content = widget()->minimumSizeHint() / 4;
        return content +
               QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    }
};

} // namespace

CFiguresWindow::CFiguresWindow(std::shared_ptr<CSkirmaDoc> document) : document_(std::move(document))
{
    // Closing destroys the window and with it this share of the document.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/icons/document.xpm")));
    // The signal reports later changes only, so the present state is taken over first.
    setWindowModified(document_->IsModified());
    connect(document_.get(), &CSkirmaDoc::modifiedChanged, this, &QWidget::setWindowModified);
    connect(document_.get(), &CSkirmaDoc::titleChanged, this, &CFiguresWindow::ShowTitle);
}

void CFiguresWindow::SetSubject(const QString& subject)
{
    subject_ = subject;
    ShowTitle();
}

void CFiguresWindow::SetContent(QWidget* content)
{
    auto* area = new CContentArea;
    area->setObjectName(QStringLiteral("content"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Set before the area goes into the window, whose layout asks for its hints. The area takes
    // ownership of the content.
    area->setWidget(content);
    setWidget(area);
}

QComboBox* CFiguresWindow::AddGroupChoice(QBoxLayout* layout)
{
    auto* choice = new QHBoxLayout;
    auto* label = new QLabel(tr("&Group:"));
    auto* groups = new QComboBox;
    groups->setObjectName(QStringLiteral("groups"));
    groups->setAccessibleName(tr("Group"));
    groups->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(groups);
    choice->addWidget(label);
    choice->addWidget(groups);
    choice->addStretch();
    layout->addLayout(choice);
    return groups;
}

// The row must already exist, as setItem does not add rows. The table owns the items and deletes
// those it replaces.
void CFiguresWindow::SetNamedRow(QTableWidget* table, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, c, item);
    }
}

void CFiguresWindow::ShowTitle()
{
    // Qt shows "[*]" as the modified mark or as nothing. Both texts are put in at one go, so a
    // "%2" within the document's title stays as it is.
    setWindowTitle(tr("%1[*] - %2").arg(document_->Title(), subject_));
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
