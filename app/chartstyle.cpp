#include "app/chartstyle.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLegend>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// The least room of a chart, in lines and letters of its font: its title, legend, the
// axes' labels and titles, and a plot between them still readable. A window with less
// room for it scrolls, where the chart would cut its texts short.
constexpr int kLeastLines = 16;
constexpr int kLeastLetters = 44;
// What the chart takes above and below its plot, in lines: title, legend, the labels and
// title of the horizontal axis, the margins between them.
constexpr int kFurnitureLines = 12;
// The chart's margins beside its title, in letters.
constexpr int kTitleMarginLetters = 14;

class CChartView : public QChartView {
public:
    CChartView(QChart* chart, int lines) : QChartView(chart), lines_(lines) {}
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return QSize(64 * metrics.averageCharWidth(), lines_ * metrics.height())
            .expandedTo(minimumSizeHint());
    }
    QSize minimumSizeHint() const override
    {
        const QFontMetrics metrics(font());
        // As wide as the title on one line and the chart's margins beside it, for the
        // chart cuts a title that is wider.
        const QFontMetrics title(chart()->titleFont());
        const int width =
            std::max(kLeastLetters * metrics.averageCharWidth(),
                     title.horizontalAdvance(chart()->title()) + kTitleMarginLetters * metrics.averageCharWidth());
        // As high as the title of a vertical axis, for the chart cuts it to the plot's height.
        int height = std::min(lines_, kLeastLines) * metrics.height();
        for (const QAbstractAxis* axis : chart()->axes(Qt::Vertical))
            height = std::max(height, QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText()) +
                                          (kFurnitureLines + 1) * metrics.height());
        return QSize(width, height);
    }

private:
    int lines_;
};

} // namespace

QChartView* NewChartView(const QString& name, int lines)
{
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new CChartView(chart, lines);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return view;
}

void SetChartFont(QChart& chart, const QFont& font)
{
    QFont title = font;
    title.setBold(true);
    if (font.pixelSize() > 0)
        title.setPixelSize(font.pixelSize() * 6 / 5);
    else
        title.setPointSizeF(font.pointSizeF() * 1.2);
    chart.setTitleFont(title);
    QFont axisTitle = font;
    axisTitle.setBold(true);
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsFont(font);
        axis->setTitleFont(axisTitle);
    }
    chart.legend()->setFont(font);
    // The views keep room for the texts as they now are, also in a splitter, which
    // would otherwise squeeze them below their least size.
    if (const QGraphicsScene* scene = chart.scene())
        for (QGraphicsView* view : scene->views())
            view->setMinimumSize(view->minimumSizeHint());
}

int LeastPlotWidth(const QChartView& view)
{
    // Less the vertical axis, its labels and title, and the chart's margins.
    constexpr int kVerticalAxisLetters = 12;
    return view.minimumSizeHint().width() -
           kVerticalAxisLetters * QFontMetrics(view.font()).averageCharWidth();
}

int LeastPlotHeight(const QChartView& view)
{
    return view.minimumSizeHint().height() - kFurnitureLines * QFontMetrics(view.font()).height();
}

void SetValueTicks(QValueAxis& axis, const CAxisValues& values, int plotLength, double reach)
{
    axis.setLabelFormat(QStringLiteral("%g"));
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(values.first);
    if (values.count < 2 || !(values.step > 0)) {
        axis.setRange(values.first - 0.5, values.first + 0.5);
        axis.setTickInterval(1);
        return;
    }
    const double span = values.step * (values.count - 1);
    // What a label takes along the axis, with a gap: the chart leaves out a label that
    // would overlap the one before.
    const QFontMetrics metrics(axis.labelsFont());
    int label = 3 * metrics.height() / 2;
    if (axis.orientation() == Qt::Horizontal) {
        label = 0;
        for (int i = 0; i < values.count; ++i)
            label = std::max(
                label, metrics.horizontalAdvance(QString::asprintf("%g", values.first + values.step * i)));
        label += 2 * metrics.averageCharWidth();
    }
    const int room = std::max(2, plotLength / label);
    // Every so many values, a divisor of the steps, so that the last value has its tick.
    const int steps = values.count - 1;
    int every = std::max(1, (steps + room - 2) / (room - 1));
    while (steps % every != 0)
        ++every;
    // The reach in the axis's units, on the least plot, the whole span plus both margins.
    const double margin = plotLength > 2 * reach ? span * reach / (plotLength - 2 * reach) : span / 4;
    axis.setRange(values.first - margin, values.first + span + margin);
    axis.setTickInterval(values.step * every);
}
