#include "app/tableview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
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

CTableView::CTableView(CSkirmaDoc& document, const QFont& displayFont, int widthInCharacters, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), displayFont_(displayFont),
      widthInCharacters_(widthInCharacters), headings_(new CHeadingStrip(*this))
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
    const QFontMetrics metrics(displayFont_, viewport());
    return CTextMetrics{metrics.height(), metrics.averageCharWidth()};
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
    extent_ = QSize(widthInCharacters_ * metrics.aveCharWidth + 10,
                    static_cast<int>(std::min<qint64>(height, std::numeric_limits<int>::max())));
    UpdateScrollBars();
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
    : CTableView(document, displayFont, CForcesTable::kWidthInCharacters, parent), table_(document.battle)
{
    setObjectName(QStringLiteral("forces"));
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
    CForcesTable::DrawHeadings(canvas);
}

std::string CForcesView::TabSeparatedText() const
{
    return table_.TabSeparatedText();
}

int CForcesView::RowCount() const
{
    return table_.ForcesRowCount();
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

void CForcesView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair has selected the group.
    if (event->button() == Qt::LeftButton)
        Document().OnForcesDoubleClick();
}

CResultView::CResultView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent)
    : CTableView(document, displayFont, CResultsTable::kWidthInCharacters, parent), table_(document.battle)
{
    setObjectName(QStringLiteral("results"));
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
    CResultsTable::DrawHeadings(canvas);
}

std::string CResultView::TabSeparatedText() const
{
    return table_.TabSeparatedText();
}

int CResultView::HeadingRows() const
{
    return CResultsTable::kHeadingRows;
}
