#include "app/tableview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <limits>

#include "app/paintercanvas.h"
#include "app/skirmadoc.h"

CTableView::CTableView(CSkirmaDoc& document, const QFont& displayFont, int widthInCharacters, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), displayFont_(displayFont),
      widthInCharacters_(widthInCharacters)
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
    viewport()->update();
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
    OnUpdate();
}

void CForcesView::DrawOn(CTextCanvas& canvas)
{
    const QSize client = viewport()->size();
    table_.DrawForces(canvas, CRect{0, 0, client.width(), client.height()});
}

int CForcesView::RowCount() const
{
    return table_.ForcesRowCount();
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
