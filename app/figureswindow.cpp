/*
 * Holds what windows with figures of a document have in common: title and modified mark that
 * follow the document, a scrolling content area, a group list, table rows and a printout. A
 * derived window builds its content, hands it to SetContent and adds its parts to the printout in
 * FillPrintout. Saving goes to the document, except in CCsvFiguresWindow, which saves its own
 * figures as CSV and remembers the path.
 */
#include "app/figureswindow.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include "app/filedialogs.h"
#include "app/messageboxsink.h"
#include "app/skirmadoc.h"
#include "textio/savefile.h"

namespace {

// Asks for the content's full size, where a plain QScrollArea limits its hint to a size derived
// from the font. Both hints use widget(), so the content must be set before they are asked for.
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
        // Content of at least 800 by 600 thus gives 200 by 150, plus the thickness of the scroll
        // bars.
        return content +
               QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    }
};

} // namespace

// The shared pointer keeps the document alive as long as the window. Closing deletes the window,
// so it must be created with new. The title appears with SetSubject or the next titleChanged.
CFiguresWindow::CFiguresWindow(std::shared_ptr<CSkirmaDoc> document) : document_(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/icons/document.xpm")));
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
    // The content grows with the window, and scrolls once the window is smaller than the content's
    // least size.
    area->setWidgetResizable(true);
    area->setWidget(content);
    setWidget(area);
}

// Returns the list empty; the caller fills it and connects its signal. The layout's widget comes
// to own it.
QComboBox* CFiguresWindow::AddGroupChoice(QBoxLayout* layout)
{
    auto* choice = new QHBoxLayout;
    auto* label = new QLabel(tr("&Group:"));
    auto* groups = new QComboBox;
    groups->setObjectName(QStringLiteral("groups"));
    groups->setAccessibleName(tr("Group"));
    // The width follows the entries whenever they are refilled, not just when first shown.
    groups->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(groups);
    choice->addWidget(label);
    choice->addWidget(groups);
    choice->addStretch();
    layout->addLayout(choice);
    return groups;
}

// The row must exist already. The table owns the new items and deletes those they replace.
void CFiguresWindow::SetNamedRow(QTableWidget* table, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, c, item);
    }
}

// windowTitle() still contains the "[*]" placeholder of the modified mark, which has no place on
// paper.
CPrintout CFiguresWindow::Printout() const
{
    CPrintout printout(windowTitle().remove(QStringLiteral("[*]")), widget()->font());
    FillPrintout(printout);
    return printout;
}

// Reads the first form layout found below the widget, a line per row, "&Median:" with 12 giving
// "Median: 12". Rows whose two sides are not both labels are left out.
QString CFiguresWindow::FormText(const QWidget& widget)
{
    const auto* form = widget.findChild<QFormLayout*>();
    if (form == nullptr)
        return {};
    QStringList lines;
    for (int row = 0; row < form->rowCount(); ++row) {
        const QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
        const QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        const auto* labelText = label != nullptr ? qobject_cast<const QLabel*>(label->widget()) : nullptr;
        const auto* fieldText = field != nullptr ? qobject_cast<const QLabel*>(field->widget()) : nullptr;
        if (labelText != nullptr && fieldText != nullptr)
            lines << labelText->text().remove('&') + ' ' + fieldText->text();
    }
    return lines.join('\n');
}

void CFiguresWindow::ShowTitle()
{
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

CCsvFiguresWindow::CCsvFiguresWindow(std::shared_ptr<CSkirmaDoc> document, CsvTexts texts)
    : CFiguresWindow(std::move(document)), texts_(std::move(texts))
{
}

// The path is remembered only after success, so a failed save leaves the next Save going to the
// file used before.
bool CCsvFiguresWindow::SaveCsv(const QString& path)
{
    const COutcome<void> saved =
        SaveFile(QFile::encodeName(path).toStdString(), [this](std::FILE* out) { return WriteCsv(out); });
    if (!saved) {
        ShowFileFailure(this, texts_.failure, path, saved.Failure().error);
        return false;
    }
    path_ = path;
    return true;
}

void CCsvFiguresWindow::OnFileSave()
{
    if (path_.isEmpty())
        OnFileSaveAs();
    else
        SaveCsv(path_);
}

void CCsvFiguresWindow::OnFileSaveAs()
{
    // Until a save has succeeded, the proposal is derived from the document's path and the suffix.
    // An empty answer saves nothing.
    const QString proposed = path_.isEmpty() ? Document().PathBeside(texts_.suffix) : path_;
    const QString path = RunFileDialog(this, FileDialogMode::Save, texts_.saveAsTitle, CsvFileFilters(),
                                       QStringLiteral("csv"), proposed);
    if (!path.isEmpty())
        SaveCsv(path);
}
