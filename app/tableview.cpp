#include "app/tableview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <limits>

#include "app/paintercanvas.h"
#include "app/skirmadoc.h"

// The headings above the table, drawn by the view in its display font with the table's
// horizontal scroll position.
class CTableView::CHeadingStrip : public QWidget {
public:
    explicit CHeadingStrip(CTableView& view) : QWidget(&view), view_(view)
    {
        setObjectName(QStringLiteral("headings"));
        setBackgroundRole(QPalette::Button);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
        painter.setFont(view_.DisplayFont());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.translate(-view_.ScrollPosition().x(), 0);
        CPainterCanvas canvas(painter);
        view_.DrawHeadingsOn(canvas);
    }

private:
    CTableView& view_;
};

CTableView::CTableView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), displayFont_(displayFont),
      headings_(new CHeadingStrip(*this))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    connect(&document_, &CSkirmaDoc::viewsUpdated, this, &CTableView::OnUpdate);
}

QPoint CTableView::ScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

CTextMetrics CTableView::FontMetrics() const
{
    return TableMetrics(QFontMetrics(displayFont_, viewport()));
}

void CTableView::SetDisplayFont(const QFont& font)
{
    displayFont_ = font;
    FontChanged(FontMetrics());
    // The pane repaints with the new font at once; its extent follows at the next update.
    PlaceHeadings();
    viewport()->update();
    headings_->update();
}

void CTableView::PlaceHeadings()
{
    // One pixel below the lines for the rule that ends the strip.
    const int height = HeadingRows() * FontMetrics().height + 1;
    setViewportMargins(0, height, 0, 0);
    const QRect table = viewport()->geometry();
    headings_->setGeometry(table.left(), table.top() - height, table.width(), height);
}

void CTableView::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    if (dx != 0)
        headings_->update();
}

void CTableView::OnUpdate()
{
    viewport()->update();
    const CTextMetrics metrics = FontMetrics();
    const qint64 height = static_cast<qint64>(RowCount()) * metrics.height;
    extent_ = QSize(WidthInCharacters(metrics) * metrics.aveCharWidth + 10,
                    static_cast<int>(std::min<qint64>(height, std::numeric_limits<int>::max())));
    UpdateScrollBars();
}

QSize CTableView::sizeHint() const
{
    constexpr int kFewRows = 3;
    const CTextMetrics metrics = FontMetrics();
    const int frame = 2 * frameWidth();
    const int headings = HeadingRows() * metrics.height + 1;
    const int rows = std::max(extent_.height(), kFewRows * metrics.height);
    // The scroll bars are counted: the table is as tall as it is wide only in a window
    // that has room for both.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(extent_.width() + frame + bar, headings + rows + frame + bar);
}

QSize CTableView::minimumSizeHint() const
{
    // A small pane scrolls: its window never forces the workspace to grow.
    const CTextMetrics metrics = FontMetrics();
    return QSize(10 * metrics.aveCharWidth, (HeadingRows() + 2) * metrics.height);
}

void CTableView::UpdateScrollBars()
{
    // A page is a tenth of the extent and a line a tenth of a page.
    const QSize visible = viewport()->size();
    auto set = [](QScrollBar* bar, int extent, int visibleLength) {
        bar->setRange(0, std::max(0, extent - visibleLength));
        bar->setPageStep(std::max(1, extent / 10));
        bar->setSingleStep(std::max(1, extent / 100));
    };
    set(horizontalScrollBar(), extent_.width(), visible.width());
    set(verticalScrollBar(), extent_.height(), visible.height());
}

void CTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    PlaceHeadings();
    UpdateScrollBars();
}

void CTableView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(displayFont_);
    painter.setPen(palette().color(QPalette::Text));
    const QPoint origin = ScrollPosition();
    painter.translate(-origin);
    CPainterCanvas canvas(painter);
    DrawOn(canvas);
}

CForcesView::CForcesView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent)
    : CTableView(document, displayFont, parent), table_(document.battle, document.selection)
{
    setObjectName(QStringLiteral("forces"));
    setAccessibleName(tr("Forces"));
    setAccessibleDescription(
        tr("A row per group of every race; Up and Down select a group, Return edits it"));
    table_.SetMetrics(FontMetrics());
    PlaceHeadings();
    OnUpdate();
}

void CForcesView::DrawOn(CTextCanvas& canvas)
{
    const QSize client = viewport()->size();
    table_.DrawForces(canvas, CRect{0, 0, client.width(), client.height()});
}

void CForcesView::DrawHeadingsOn(CTextCanvas& canvas) const
{
    table_.DrawHeadings(canvas);
}

std::string CForcesView::TabSeparatedText() const
{
    return table_.TabSeparatedText();
}

int CForcesView::RowCount() const
{
    return table_.ForcesRowCount();
}

int CForcesView::WidthInCharacters(const CTextMetrics& metrics) const
{
    return table_.WidthInCharacters(metrics);
}

int CForcesView::HeadingRows() const
{
    return CForcesTable::kHeadingRows;
}

void CForcesView::FontChanged(const CTextMetrics& metrics)
{
    table_.SetMetrics(metrics);
}

void CForcesView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint() + ScrollPosition();
    if (table_.SelectAt(at.x(), at.y()))
        Document().UpdateAllViews();
}

void CForcesView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<int> selected = table_.SelectedIndex();
    const int line = std::max(1, FontMetrics().height);
    const int page = std::max(1, viewport()->height() / line - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        SelectByKey(selected ? *selected - 1 : 0);
        break;
    case Qt::Key_Down:
        SelectByKey(selected ? *selected + 1 : 0);
        break;
    case Qt::Key_Home:
        SelectByKey(0);
        break;
    case Qt::Key_End:
        SelectByKey(table_.GroupCount() - 1);
        break;
    case Qt::Key_PageUp:
        SelectByKey(selected ? *selected - page : 0);
        break;
    case Qt::Key_PageDown:
        SelectByKey(selected ? *selected + page : 0);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (table_.SelectedIndex())
            Document().OnGroupsEdit();
        break;
    default:
        CTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CForcesView::SelectByKey(int index)
{
    if (!table_.SelectIndex(index))
        return;
    const std::optional<int> row = table_.SelectedRow();
    if (!row)
        return;
    const int line = FontMetrics().height;
    const int top = *row * line;
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + line > bar->value() + viewport()->height())
        bar->setValue(top + line - viewport()->height());
    Document().UpdateAllViews();
}

void CForcesView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair has selected the group.
    if (event->button() == Qt::LeftButton)
        Document().OnForcesDoubleClick();
}

CResultView::CResultView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent)
    : CTableView(document, displayFont, parent), table_(document.battle)
{
    setObjectName(QStringLiteral("results"));
    setAccessibleName(tr("Results"));
    setAccessibleDescription(tr("The battle lengths, then a row per race"));
    PlaceHeadings();
    OnUpdate();
}

void CResultView::DrawOn(CTextCanvas& canvas)
{
    table_.DrawResults(canvas);
}

int CResultView::RowCount() const
{
    return table_.ResultsRowCount();
}

void CResultView::DrawHeadingsOn(CTextCanvas& canvas) const
{
    table_.DrawHeadings(canvas);
}

std::string CResultView::TabSeparatedText() const
{
    return table_.TabSeparatedText();
}

int CResultView::WidthInCharacters(const CTextMetrics& metrics) const
{
    return table_.WidthInCharacters(metrics);
}

int CResultView::HeadingRows() const
{
    return CResultsTable::kHeadingRows;
}
