#pragma once

class QChart;
class QChartView;
class QFont;
class QSize;
class QString;

// A view of a new chart with its legend below, named for finding it, antialiased, at
// least of the size.
QChartView* NewChartView(const QString& name, const QSize& minimum);

// Every text of the chart in the font: the title a little larger and bold, the axes'
// titles and labels, the legend.
void SetChartFont(QChart& chart, const QFont& font);
