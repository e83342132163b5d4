#pragma once

#include <QFont>
#include <QString>
#include <memory>

#include "app/figureswindow.h"
#include "app/findresult.h"

class QChart;
class QLabel;
class QTableWidget;

// The result of Battle > Find: the answer in words, a chart of the goal's figure at
// every value tried with its 95 % interval as a band and the threshold as a line, and
// a table of the values. File > Save As writes the CSV of the values.
class CFindWindow : public CCsvFiguresWindow {
    Q_OBJECT
public:
    CFindWindow(std::shared_ptr<CSkirmaDoc> document, CFindResult result, const QFont& displayFont);

    void SetDisplayFont(const QFont& font) override;

    const CFindResult& Result() const { return result_; }

private:
    bool WriteCsv(std::FILE* out) const override;
    void FillPrintout(CPrintout& printout) const override;
    void ShowChart();
    void ShowTable();
    // The goal's figure as the chart and table show it: per cent, or ships.
    double Shown(double figure) const;
    // "Survival (%)", "Destruction (%)" or "Average ships left".
    QString FigureName() const;

    CFindResult result_;
    QLabel* answer_;
    QChart* chart_;
    QTableWidget* table_;
};
