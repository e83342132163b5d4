/*
 * Makes chart views and styles the text of their charts, with sizes that follow the fonts in use.
 * SetChartFont reaches only the axes the chart holds when it is called, so it has to run again
 * whenever axes are added.
 */
#include "app/chartstyle.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QFontMetrics>
#include <QLegend>

namespace {

class CChartView : public QChartView {
public:
    CChartView(QChart* chart, int lines) : QChartView(chart), lines_(lines) {}
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // With 18 lines and a font 20 pixels high, the view asks for a height of 360 pixels and
        // accepts 120.
        return QSize(64 * metrics.averageCharWidth(), lines_ * metrics.height());
    }
    QSize minimumSizeHint() const override { return sizeHint() / 3; }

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
    // A font sized in points reports a pixel size of -1, so the unit that was set is the one
    // scaled: 20 pixels become 24, 10 points become 12.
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
}
