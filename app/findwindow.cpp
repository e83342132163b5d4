/*
 * Shows a finished goal search as an answer text, a chart and a table, all filled once in the
 * constructor from the stored result. Shown and FigureName give the chart and the table the same
 * scale and heading, so both must agree on the kind of goal. The display font can change later,
 * which restyles the chart and refits the table without rebuilding either. Printing reuses the
 * widgets as they stand, while the CSV is written from the stored values.
 */
#include "app/findwindow.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "app/chartstyle.h"
#include "app/figuretext.h"
#include "app/skirmadoc.h"
#include "textio/report.h"

// Both arguments are moved from, so the body has to read Document() and result_ instead of the
// parameters.
CFindWindow::CFindWindow(std::shared_ptr<CSkirmaDoc> document, CFindResult result, const QFont& displayFont)
    : CCsvFiguresWindow(std::move(document),
                        {tr("Save As"), tr("The values cannot be saved to %1"), QStringLiteral("-find.csv")}),
      result_(std::move(result))
{
    setObjectName(QStringLiteral("find"));
    setWindowTitle(tr("%1 - Find: %2 %3")
                       .arg(Document().Title(), result_.groupName,
                            SweepFieldText(result_.settings.target.field).toLower()));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    answer_ = new QLabel(result_.answerText);
    answer_->setObjectName(QStringLiteral("answer"));
    answer_->setAccessibleName(tr("Answer"));
    answer_->setWordWrap(true);
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(answer_);
    auto* splitter = new QSplitter(Qt::Vertical);
    // The chart keeps room for its texts: the window scrolls instead.
    splitter->setChildrenCollapsible(false);
    QChartView* view = NewChartView(QStringLiteral("chart"), 26);
    // The view keeps the chart; chart_ only points to it for filling, restyling and printing.
    chart_ = view->chart();
    splitter->addWidget(view);
    table_ = new QTableWidget;
    table_->setObjectName(QStringLiteral("values"));
    table_->setAccessibleName(tr("Values tried"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitter->addWidget(table_);
    // Extra height goes to the chart, as the table keeps the stretch factor 0.
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter, 1);
    SetContent(page);
    // The order matters: SetDisplayFont needs the content that SetContent installed, and it fits
    // the table's columns to cells that must already be there.
    ShowChart();
    ShowTable();
    SetDisplayFont(displayFont);
}

QString CFindWindow::FigureName() const
{
    switch (result_.goal.kind) {
    case GoalKind::Survives:
        return tr("Survival (%)");
    case GoalKind::Destroyed:
        return tr("Destruction (%)");
    case GoalKind::Keeps:
        break;
    }
    return tr("Average ships left");
}

// Survival and destruction are stored as shares and shown in per cent, 0.95 as 95; average ships
// pass unchanged. Every figure drawn or listed goes through here, limits and threshold included.
double CFindWindow::Shown(double figure) const
{
    return result_.goal.kind == GoalKind::Keeps ? figure : figure * 100;
}

void CFindWindow::SetDisplayFont(const QFont& font)
{
    widget()->setFont(font);
    // The chart is no child widget of the page, so the page's font does not reach it.
    SetChartFont(*chart_, font);
    // Sizes depend on the font and are fitted again after it is set.
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
}

void CFindWindow::ShowChart()
{
    const CGoal& goal = result_.goal;
    const bool keeps = goal.kind == GoalKind::Keeps;
    const QString figure = FigureName();
    // The legend names the band and the line of the goal.
    chart_->setTitle(tr("%1 at each value tried").arg(figure));
    const std::vector<CGoalValue>& values = result_.values;
    // The values are in ascending order, so the first and last are the ends. With none the axis
    // runs from 0 to 1, and a single value 5 gives 5 to 6, so the range never has zero width.
    double first = values.empty() ? 0 : values.front().value;
    double last = values.empty() ? 1 : values.back().value;
    if (last <= first)
        last = first + 1;
    // The axis spans the intervals and the goal, with a margin, so that the turn shows.
    double top = Shown(goal.threshold);
    // Starting both ends at the threshold keeps the goal's line in the plot even when every
    // interval lies to one side of it.
    double bottom = top;
    for (const CGoalValue& value : values) {
        top = std::max(top, Shown(value.high));
        bottom = std::min(bottom, Shown(value.low));
    }
    // A tenth of the span, but at least 0.5 ships or 1 per cent, so that equal figures still get
    // an axis with some height. With a goal of 95 % and intervals from 80 to 97, the margin is 1.7
    // and the axis runs from 78.3 to 98.7 before rounding.
    const double margin = std::max(keeps ? 0.5 : 1.0, (top - bottom) / 10);
    top = keeps ? top + margin : std::min(100.0, top + margin);
    bottom = std::max(0.0, bottom - margin);
    auto* x = new QValueAxis;
    x->setRange(first, last);
    // Round values at the ticks, whose labels are short; the points on the ends then
    // mostly lie within the plot.
    x->applyNiceNumbers();
    x->setLabelFormat(QStringLiteral("%g"));
    x->setTitleText(tr("%1 of %2").arg(SweepFieldText(result_.settings.target.field), result_.groupName));
    auto* y = new QValueAxis;
    y->setRange(bottom, top);
    y->applyNiceNumbers();
    // Rounding to nice numbers can widen the axis past what a percentage can be, so it is cut back
    // to 0 to 100.
    if (!keeps)
        y->setRange(std::max(0.0, y->min()), std::min(100.0, y->max()));
    y->setLabelFormat(QStringLiteral("%g"));
    y->setTitleText(figure);
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);

    auto* estimate = new QLineSeries;
    estimate->setName(figure);
    estimate->setPointsVisible(true);
    auto* band = new QAreaSeries;
    // The area series does not own its two edges; as its children they are deleted along with it.
    auto* low = new QLineSeries(band);
    auto* high = new QLineSeries(band);
    for (const CGoalValue& value : values) {
        estimate->append(value.value, Shown(value.estimate));
        low->append(value.value, std::max(0.0, Shown(value.low)));
        high->append(value.value, Shown(value.high));
    }
    band->setUpperSeries(high);
    band->setLowerSeries(low);
    band->setName(tr("95 % interval"));
    QColor fill(31, 119, 180);
    estimate->setColor(fill);
    fill.setAlpha(60);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    auto* threshold = new QLineSeries;
    threshold->setName(tr("Goal: %1")
                           .arg(keeps ? QString::number(goal.threshold)
                                      : QString::number(goal.threshold * 100) + QStringLiteral(" %")));
    // Two points are enough for a level line from the first value to the last.
    threshold->append(first, Shown(goal.threshold));
    threshold->append(last, Shown(goal.threshold));
    QPen pen(QColor(214, 39, 40));
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    threshold->setPen(pen);
    // The band is added first so that the lines are drawn over it. The casts give the list a
    // single element type, which the loop could not deduce from different pointer types.
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(estimate),
          static_cast<QAbstractSeries*>(threshold)}) {
        // A series can be attached only to axes of the chart it is in, so it is added first, and
        // the axes were added before the loop.
        chart_->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

void CFindWindow::ShowTable()
{
    const QStringList headings = {SweepFieldText(result_.settings.target.field), tr("Battles"), FigureName(),
                                  tr("95 % interval"), tr("Goal")};
    // Comes before the labels, since the table labels only columns that exist.
    table_->setColumnCount(static_cast<int>(headings.size()));
    table_->setHorizontalHeaderLabels(headings);
    const std::vector<CGoalValue>& values = result_.values;
    table_->setRowCount(static_cast<int>(values.size()));
    constexpr int decimals = 2;
    for (std::size_t v = 0; v < values.size(); ++v) {
        const CGoalValue& value = values[v];
        // Any outcome other than met or not met reads as unsure.
        const QString outcome = value.outcome == GoalOutcome::Met      ? tr("met")
                                : value.outcome == GoalOutcome::NotMet ? tr("not met")
                                                                       : tr("unsure");
        // Twelve significant digits hide the rounding of repeated steps: 0.30000000000000004 shows
        // as 0.3.
        const QStringList cells = {QString::number(value.value, 'g', 12), QString::number(value.battles),
                                   QString::number(Shown(value.estimate), 'f', decimals),
                                   QStringLiteral("%1 \u2013 %2")
                                       .arg(QString::number(Shown(value.low), 'f', decimals),
                                            QString::number(Shown(value.high), 'f', decimals)),
                                   outcome};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 4 is the outcome, the one column of words; a column inserted before it has to
            // move this index.
            item->setTextAlignment((c == 4 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            // The table takes ownership of the item.
            table_->setItem(static_cast<int>(v), c, item);
        }
    }
}

bool CFindWindow::WriteCsv(std::FILE* out) const
{
    // The values go out as stored, without the scaling by Shown.
    return WriteGoalReportCsv(result_.settings.target.field, result_.values, out);
}

// Follows the window from top to bottom; the chart and the table are printed from what is on
// screen.
void CFindWindow::FillPrintout(CPrintout& printout) const
{
    printout.AddText(answer_->text());
    printout.AddChart(*chart_);
    printout.AddItemTable(*table_->model());
}
