/*
 * Shows a sweep's result as a chart above a table, both built once in the constructor from the
 * stored result. Later only the font, the ticks and the cell sizes change. Copying and printing
 * take the table as it is shown, while the CSV is written from the figures themselves. The chart
 * must be built before the font is set, because setting the font lays ticks on the axes that
 * building it creates.
 */
#include "app/sweepwindow.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>

#include "app/chartstyle.h"
#include "app/figuretext.h"
#include "app/skirmadoc.h"
#include "textio/report.h"

namespace {

// Distinct colours for the races, in race order, repeated beyond.
const QColor kRaceColours[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                               QColor(255, 127, 14),  QColor(148, 103, 189), QColor(140, 86, 75),
                               QColor(227, 119, 194), QColor(127, 127, 127)};
// Lines of races that survive alike lie on each other: each later race draws a
// thinner line of another style and smaller markers of another shape, so that the
// earlier shows around it.
const Qt::PenStyle kRaceLines[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
// Colours, line styles and shapes are each taken by race modulo the length of their own list, 8, 4
// and 6, so the three together repeat only after 24 races. Race 8 has the colour and solid line of
// race 0, but triangles for markers.
const QScatterSeries::MarkerShape kRaceMarkers[] = {
    QScatterSeries::MarkerShapeCircle,   QScatterSeries::MarkerShapeRectangle,
    QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle,
    QScatterSeries::MarkerShapeStar,     QScatterSeries::MarkerShapePentagon};

// The markers of the first race, in pixels; each later race's are smaller.
constexpr double kLargestMarker = 16;

// The table of the values: as wide as its columns, and a dozen rows high at most; more
// rows scroll.
class CValuesTable : public QTableWidget {
public:
    // The first row's height stands for all of them: 20 rows ask for 12 times that height, 3 rows
    // for 3 times. Both scroll bars are counted even while hidden, so that one appearing takes no
    // room from the cells. An empty table asks for its headings, frame and bars alone.
    QSize sizeHint() const override
    {
        constexpr int kRows = 12;
        const int frame = 2 * frameWidth();
        const int rows = std::min(rowCount(), kRows);
        const int rowHeight = rowCount() > 0 ? this->rowHeight(0) : fontMetrics().height();
        return QSize(horizontalHeader()->length() + frame + verticalScrollBar()->sizeHint().width(),
                     horizontalHeader()->sizeHint().height() + rows * rowHeight + frame +
                         horizontalScrollBar()->sizeHint().height());
    }
};

} // namespace

CSweepWindow::CSweepWindow(std::shared_ptr<CSkirmaDoc> document, CSweepResult result,
                           const QFont& displayFont)
    : CCsvFiguresWindow(std::move(document), {tr("Save Sweep As CSV"), tr("The sweep cannot be saved to %1"),
                                              QStringLiteral("-sweep.csv")}),
      result_(std::move(result))
{
    setObjectName(QStringLiteral("sweep"));
    SetSubject(tr("Sweep of %1 %2").arg(result_.groupName, SweepFieldText(result_.sweep.field).toLower()));
    auto* splitter = new QSplitter(Qt::Vertical);
    // The chart keeps room for its texts: the window scrolls instead.
    splitter->setChildrenCollapsible(false);
    view_ = NewChartView(QStringLiteral("chart"), 26);
    chart_ = view_->chart();
    splitter->addWidget(view_);
    view_->setAccessibleName(tr("Survival probability of each race against the value"));
    table_ = new CValuesTable;
    table_->setObjectName(QStringLiteral("values"));
    table_->setAccessibleName(tr("Figures of each value"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitter->addWidget(table_);
    // Height to spare goes to the chart; the table keeps to its size hint.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    SetContent(splitter);
    // SetDisplayFont needs the axes from ShowChart and the cells from ShowTable, so it comes after
    // both.
    ShowChart();
    ShowTable();
    SetDisplayFont(displayFont);
    // The labels that fit change with the plot's size.
    connect(chart_, &QChart::plotAreaChanged, this, &CSweepWindow::ShowTicks);
}

// The chart's texts do not follow the widget's font and are set apart. Columns and rows are
// measured last, from texts already in the new font.
void CSweepWindow::SetDisplayFont(const QFont& font)
{
    displayFont_ = font;
    widget()->setFont(font);
    SetChartFont(*chart_, font);
    ShowTicks();
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
}

// Needs at least one value in the sweep, and the axes made by ShowChart. The ticks follow the
// values asked for, not those finished, so a stopped sweep still shows its whole range.
void CSweepWindow::ShowTicks()
{
    const std::vector<double>& values = result_.sweep.values;
    const int count = static_cast<int>(values.size());
    // The values are taken as evenly spaced: 0, 5, 10, 15, 20 give (20 - 0) / 4 = 5. A single
    // value has no step, and the test avoids dividing by zero.
    const double step = count >= 2 ? (values.back() - values.front()) / (count - 1) : 0;
    // Half the largest marker and one pixel, 9 in all: how far a marker reaches beyond the value
    // it stands on.
    const double reach = kLargestMarker / 2 + 1;
    // The plot as it is once laid out, else as it is at the least.
    const QRectF plot = chart_->plotArea();
    const int width = plot.isEmpty() ? LeastPlotWidth(*view_) : static_cast<int>(plot.width());
    const int height = plot.isEmpty() ? LeastPlotHeight(*view_) : static_cast<int>(plot.height());
    SetValueTicks(*values_, {values.front(), step, count}, width, reach);
    // 0 to 100 % in steps of 10, or of 20 or 50 where the plot is low.
    SetValueTicks(*survival_, {0, 10, 11}, height, reach);
}

// To be called once: each call adds new axes and series to the chart.
void CSweepWindow::ShowChart()
{
    const CSweep& sweep = result_.sweep;
    // Fewer points than values means that the sweep was ended early; the title then says, for
    // instance, that it stopped after 3 of 5 values.
    const bool stopped = result_.points.size() < sweep.values.size();
    chart_->setTitle(tr("Survival probability, %1 battles per value%2 (bands: 95 % intervals)")
                         .arg(result_.battlesPerValue)
                         .arg(stopped ? tr(", stopped after %1 of %2 values")
                                            .arg(result_.points.size())
                                            .arg(sweep.values.size())
                                      : QString()));
    // The ticks come with the font, in ShowTicks.
    auto* x = values_ = new QValueAxis;
    x->setTitleText(tr("%1 of %2").arg(SweepFieldText(sweep.field), result_.groupName));
    auto* y = survival_ = new QValueAxis;
    y->setTitleText(tr("Survival (%)"));
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);

    // The first point tells which races there are. With no value finished the chart has its axes
    // and title but no series.
    const std::size_t races = result_.points.empty() ? 0 : result_.points.front().races.size();
    for (std::size_t r = 0; r < races; ++r) {
        const QColor colour = kRaceColours[r % std::size(kRaceColours)];
        auto* survival = new QLineSeries;
        // The band's edges are not the chart's: the band owns them.
        auto* band = new QAreaSeries;
        auto* low = new QLineSeries(band);
        auto* high = new QLineSeries(band);
        // Probabilities and interval ends are fractions and the axis is in percent: 0.425 is drawn
        // at 42.5.
        for (const CSweepPoint& point : result_.points) {
            const CSurvival& figures = point.races[r].survival;
            survival->append(point.value, figures.probability * 100);
            low->append(point.value, figures.interval.low * 100);
            high->append(point.value, figures.interval.high * 100);
        }
        const QString name = QString::fromStdString(result_.points.front().races[r].name);
        band->setUpperSeries(high);
        band->setLowerSeries(low);
        band->setName(name + QStringLiteral(" 95 % interval"));
        // An alpha of 50 out of 255 lets bands that overlap, and the grid, show through each
        // other.
        QColor fill = colour;
        fill.setAlpha(50);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        survival->setName(name);
        survival->setColor(colour);
        QPen pen = survival->pen();
        pen.setWidth(r == 0 ? 4 : 2);
        pen.setStyle(kRaceLines[r % std::size(kRaceLines)]);
        survival->setPen(pen);
        auto* markers = new QScatterSeries;
        markers->setName(name);
        markers->setColor(colour);
        markers->setBorderColor(colour.darker());
        markers->setMarkerShape(kRaceMarkers[r % std::size(kRaceMarkers)]);
        // The sizes run 16, 13, 10, 7 and begin again at 16 with race 4, whose star still differs
        // from the circle of race 0.
        markers->setMarkerSize(std::max(6.0, kLargestMarker - 3.0 * static_cast<double>(r % 4)));
        // Copies the points of the line, so the loop above must have filled it first.
        markers->append(survival->points());
        // Series are drawn in the order they are added: the band lowest, the line over it, the
        // markers on top. A series must be in the chart before an axis can be attached to it, and
        // the chart then owns it.
        for (QAbstractSeries* series :
             {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(survival),
              static_cast<QAbstractSeries*>(markers)}) {
            chart_->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
        }
        // The legend names the races once, by their lines; the title says what the bands are.
        for (QAbstractSeries* unnamed :
             {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(markers)})
            for (QLegendMarker* marker : chart_->legend()->markers(unnamed))
                marker->setVisible(false);
    }
}

// Headings and cells are built apart and must keep the same order: value and battles, two columns
// per race, then two for the swept group. Two races make 2 + 4 + 2 = 8 columns.
void CSweepWindow::ShowTable()
{
    const std::vector<CSweepPoint>& points = result_.points;
    // Headings of two lines, so that the table of many races stays narrow.
    QStringList headings = {SweepFieldText(result_.sweep.field), tr("Battles")};
    // Without a finished value only the four columns that belong to no race remain, and the design
    // in the last two headings is empty.
    if (!points.empty())
        for (const CSweepPoint::Race& race : points.front().races) {
            const QString name = QString::fromStdString(race.name);
            headings << tr("%1\n(%)").arg(name) << tr("%1\n95 % interval").arg(name);
        }
    // The swept group's own figures.
    const QString design =
        points.empty() ? QString()
                       : QString::fromStdString(
                             points.front().races[result_.sweep.race].groups[result_.sweep.group].design);
    headings << tr("%1\naverage left").arg(design) << tr("%1\n5th\u201395th").arg(design);
    table_->setColumnCount(static_cast<int>(headings.size()));
    table_->setHorizontalHeaderLabels(headings);
    table_->setRowCount(static_cast<int>(points.size()));
    const CSweep& sweep = result_.sweep;
    for (std::size_t v = 0; v < points.size(); ++v) {
        const CSweepPoint& point = points[v];
        // Twelve digits, so that a value reached by adding steps reads 0.3 and not
        // 0.30000000000000004.
        QStringList cells = {QString::number(point.value, 'g', 12), QString::number(point.battles)};
        for (const CSweepPoint::Race& race : point.races) {
            cells << PercentText(race.survival.probability) << IntervalText(race.survival.interval);
        }
        if (!point.races.empty()) { // a value without battles has no figures
            const CSweepPoint::Group& group = point.races[sweep.race].groups[sweep.group];
            cells << QString::asprintf("%.3f", group.average)
                  << QStringLiteral("%1 \u2013 %2").arg(group.p5).arg(group.p95);
        }
        // A row without figures has two cells only; the rest of its columns get no item, which
        // TabSeparatedText allows for.
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(v), c, item);
        }
    }
}

// Takes the stored figures, not the rounded texts of the table.
bool CSweepWindow::WriteCsv(std::FILE* out) const
{
    return WriteSweepReportCsv(result_.sweep, result_.points, out);
}

void CSweepWindow::FillPrintout(CPrintout& printout) const
{
    printout.AddChart(*chart_);
    printout.AddItemTable(*table_->model());
}

// One line of headings, then one per value, each ended by a line break. A cell without an item
// gives an empty text, so every line has the same number of tabs.
QString CSweepWindow::TabSeparatedText() const
{
    QString text;
    QStringList line;
    // A heading's own line break would split the line in two when pasted, so "Zorg", break, "(%)"
    // becomes "Zorg (%)".
    for (int c = 0; c < table_->columnCount(); ++c)
        line << table_->horizontalHeaderItem(c)->text().replace('\n', ' ');
    text += line.join('\t') + '\n';
    for (int r = 0; r < table_->rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < table_->columnCount(); ++c)
            line << (table_->item(r, c) != nullptr ? table_->item(r, c)->text() : QString());
        text += line.join('\t') + '\n';
    }
    return text;
}
