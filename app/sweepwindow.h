#pragma once

#include <QFont>
#include <QString>
#include <memory>

#include "app/figureswindow.h"
#include "app/sweepresult.h"

class QChart;
class QChartView;
class QTableWidget;
class QValueAxis;

// The result of Battle > Sweep: each race's survival probability against the value,
// the 95 % interval as a band around it, and a table of the figures of each value.
// File > Save As writes the CSV of the sweep.
class CSweepWindow : public CCsvFiguresWindow {
    Q_OBJECT
public:
    CSweepWindow(std::shared_ptr<CSkirmaDoc> document, CSweepResult result, const QFont& displayFont);

    void SetDisplayFont(const QFont& font) override;
    bool SavesCsv() const override { return true; }
    bool CanCopy() const override { return true; }
    QString TabSeparatedText() const override;

    const CSweepResult& Result() const { return result_; }

private:
    bool WriteCsv(std::FILE* out) const override;
    void FillPrintout(CPrintout& printout) const override;
    void ShowChart();
    // The ticks of both axes, for the labels' font and the plot's size.
    void ShowTicks();
    void ShowTable();

    CSweepResult result_;
    QChartView* view_;
    QChart* chart_;
    QValueAxis* values_ = nullptr;
    QValueAxis* survival_ = nullptr;
    QTableWidget* table_;
    QFont displayFont_;
};
