#pragma once

class QChart;
class QChartView;
class QFont;
class QSize;
class QString;
class QValueAxis;

// A view of a new chart with its legend below, named for finding it, antialiased. It
// wants room for a chart that many lines of its font high, and shrinks to what keeps
// its texts whole (its window scrolls beyond).
QChartView* NewChartView(const QString& name, int lines);

// Every text of the chart in the font: the title a little larger and bold, the axes'
// titles and labels, the legend.
void SetChartFont(QChart& chart, const QFont& font);

// The width and the height of the plot of the view at its least size.
int LeastPlotWidth(const QChartView& view);
int LeastPlotHeight(const QChartView& view);

// Values evenly spaced on an axis.
struct CAxisValues {
    double first = 0;
    double step = 0;
    int count = 0;
};

// An axis of the values, attached to its chart (for its orientation) in the labels'
// font: ticks on the first and last value and on every so many between that their
// labels fit one after the other on a plot that long, and beyond both ends room for
// markers that reach so many pixels from their points, so that they show whole.
void SetValueTicks(QValueAxis& axis, const CAxisValues& values, int plotLength, double reach);
