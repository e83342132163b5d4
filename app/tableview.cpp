#include "app/tableview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <limits>

#include "app/paintercanvas.h"
#include "app/skirmadoc.h"
#include "app/tablemodel.h"

// The headings above the table, drawn by the view in its display font with the table's
// horizontal scroll position; its sections are the model's columns, for assistive
// technology, but it draws the headings at their anchors, and a click on it does nothing.
class CTableView::CHeadingStrip : public QHeaderView {
public:
    explicit CHeadingStrip(CTableView& view) : QHeaderView(Qt::Horizontal, &view), view_(view)
    {
        setObjectName(QStringLiteral("headings"));
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(0);
        setSectionResizeMode(QHeaderView::Fixed);
    }

    QSize sizeHint() const override { return QSize(view_.Extent().width(), view_.headingsHeight_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        const QRect strip = viewport()->rect();
        painter.fillRect(strip, palette().button());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, strip.height() - 1, strip.width(), strip.height() - 1);
        painter.setFont(view_.DisplayFont());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.translate(-offset(), 0);
        CPainterCanvas canvas(painter);
        view_.DrawHeadingsOn(canvas);
    }

private:
    CTableView& view_;
};

CTableView::CTableView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent)
    : QTableView(parent), document_(document), displayFont_(displayFont), model_(new CTableModel(this)),
      headings_(new CHeadingStrip(*this))
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalHeader(headings_);
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(0);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    // The pane moves by pixels, by its own keys; the table view's keys and edits are not
    // its own, and Tab goes on to the next pane.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setAutoScroll(false);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setAttribute(Qt::WA_InputMethodEnabled, false); // typing searches nothing either
    setSelectionMode(NoSelection);
    setSelectionBehavior(SelectRows);
    setModel(model_);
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
    // Measured for the viewport, the device that the table is painted on, so that widths match its
    // resolution. Nothing is cached, so a changed font counts from the next call.
    return TableMetrics(QFontMetrics(displayFont_, viewport()));
}

void CTableView::SetDisplayFont(const QFont& font)
{
    displayFont_ = font;
    // FontMetrics reads displayFont_, so the font has to be stored before the derived pane is told
    // of its metrics.
    FontChanged(FontMetrics());
    // The pane repaints with the new font at once; its extent follows at the next update.
    PlaceHeadings();
    viewport()->update();
    headings_->update();
}

void CTableView::PlaceHeadings()
{
    // Its lines in the display font, and one pixel below them for the rule that ends the
    // strip; the table view places it at the height it asks for.
    headingsHeight_ = HeadingRows() * FontMetrics().height + 1;
    updateGeometries();
}

void CTableView::updateGeometries()
{
    QTableView::updateGeometries();
    UpdateScrollBars();
}

void CTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // All of it again: the line of the focus stays at the edges.
    viewport()->update();
}

void CTableView::keyPressEvent(QKeyEvent* event)
{
    QAbstractScrollArea::keyPressEvent(event);
}

void CTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    update();
    viewport()->update();
}

void CTableView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    update();
    viewport()->update();
}

void CTableView::SizeSections(const CTextMetrics& metrics)
{
    const CTableGrid& grid = model_->Grid();
    int start = 0;
    for (std::size_t c = 0; c < grid.ends.size(); ++c) {
        const int end = std::max(start, grid.ends[c] * metrics.aveCharWidth);
        headings_->resizeSection(static_cast<int>(c), end - start);
        start = end;
    }
    verticalHeader()->setDefaultSectionSize(metrics.height);
}

void CTableView::OnUpdate()
{
    viewport()->update();
    const CTextMetrics metrics = FontMetrics();
    model_->SetGrid(Grid(metrics));
    SizeSections(metrics);
    ShowSelection();
    const qint64 height = static_cast<qint64>(RowCount()) * metrics.height;
    extent_ = QSize(WidthInCharacters(metrics) * metrics.aveCharWidth + 10,
                    static_cast<int>(std::min<qint64>(height, std::numeric_limits<int>::max())));
    UpdateScrollBars();
}

// Relies on the extent of the last OnUpdate, and must count the headings as PlaceHeadings does.
// With lines of 16 pixels, a table of one row still asks for 48 pixels of rows.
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
    // Ten characters across, and two rows below the headings.
    return QSize(10 * metrics.aveCharWidth, (HeadingRows() + 2) * metrics.height);
}

void CTableView::UpdateScrollBars()
{
    // A page is a tenth of the extent and a line a tenth of a page.
    const QSize visible = viewport()->size();
    auto set = [](QScrollBar* bar, int extent, int visibleLength) {
        // An extent of 1000 with 400 visible scrolls from 0 to 600, with a page of 100 and a line
        // of 10. A table that fits gets the range 0 to 0. If the table shrinks, setRange also
        // pulls the present position back into the range.
        bar->setRange(0, std::max(0, extent - visibleLength));
        bar->setPageStep(std::max(1, extent / 10));
        // The floor of 1 keeps the arrows working for small tables, where 50 / 100 would give a
        // step of 0.
        bar->setSingleStep(std::max(1, extent / 100));
    };
    set(horizontalScrollBar(), extent_.width(), visible.width());
    set(verticalScrollBar(), extent_.height(), visible.height());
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
    if (hasFocus()) {
        // Within the frame that shows the keyboard here, a line along the table's edges
        // makes it wide enough to see; a first column's text starts a pixel further in.
        painter.resetTransform();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 0));
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

bool CTableView::event(QEvent* event)
{
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        // The pane's frame in the highlight colour, around the headings and the table but
        // over none of their texts: this pane has the keyboard.
        QPainter painter(this);
        const int width = std::max(1, frameWidth());
        QPen pen(palette().color(QPalette::Highlight), width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    }
    return handled;
}

CForcesView::CForcesView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent)
    : CTableView(document, displayFont, parent), table_(document.battle, document.selection)
{
    setObjectName(QStringLiteral("forces"));
    setAccessibleName(tr("Forces"));
    setAccessibleDescription(
        tr("A row per group of every race; Up and Down select a group, Return edits it"));
    setSelectionMode(SingleSelection);
    table_.SetMetrics(FontMetrics());
    PlaceHeadings();
    OnUpdate();
}

void CForcesView::DrawOn(CTextCanvas& canvas)
{
    const QSize client = viewport()->size();
    // The rectangle has the viewport's size but no scroll offset; paintEvent has already put that
    // into the canvas.
    table_.DrawForces(canvas, CRect{0, 0, client.width(), client.height()});
}

void CForcesView::DrawHeadingsOn(CTextCanvas& canvas) const
{
    table_.DrawHeadings(canvas);
}

CTableGrid CForcesView::Grid(const CTextMetrics& metrics) const
{
    return table_.Grid(metrics);
}

void CForcesView::ShowSelection()
{
    const std::optional<int> row = table_.SelectedRow();
    if (!row) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = model()->index(*row, 0);
    if (index != currentIndex() || !selectionModel()->isRowSelected(*row))
        selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CForcesView::RowCount() const
{
    return table_.ForcesRowCount();
}

std::string CForcesView::TabSeparatedText() const
{
    return table_.TabSeparatedText();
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
    // The table expects its own coordinates: a click at y = 20 in a pane scrolled down by 160 is
    // at 180.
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

void CForcesView::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CForcesView::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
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
    // This table is passed the metrics with each width request, so none are set beforehand and
    // FontChanged is not overridden.
    PlaceHeadings();
    OnUpdate();
}

void CResultView::DrawOn(CTextCanvas& canvas)
{
    table_.DrawResults(canvas);
}

void CResultView::DrawHeadingsOn(CTextCanvas& canvas) const
{
    table_.DrawHeadings(canvas);
}

CTableGrid CResultView::Grid(const CTextMetrics& metrics) const
{
    return table_.Grid(metrics);
}

int CResultView::RowCount() const
{
    return table_.ResultsRowCount();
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
