#pragma once

class QChart;
class QChartView;
class QFont;
class QSize;
class QString;

// A view of a new chart with its legend below, named for finding it, antialiased. It
// wants room for a chart that many lines of its font high, and shrinks to a third of
// that, so that its window fits any font and scale.
QChartView* NewChartView(const QString& name, int lines);

// Every text of the chart in the font: the title a little larger and bold, the axes'
// titles and labels, the legend.
void SetChartFont(QChart& chart, const QFont& font);
