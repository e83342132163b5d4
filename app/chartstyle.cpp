#include "app/chartstyle.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QLegend>

QChartView* NewChartView(const QString& name, const QSize& minimum)
{
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(minimum);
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
}
