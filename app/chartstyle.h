#pragma once

class QChart;
class QFont;

// Every text of the chart in the font: the title a little larger and bold, the axes'
// titles and labels, the legend.
void SetChartFont(QChart& chart, const QFont& font);
