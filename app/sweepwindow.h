#pragma once

#include <QFont>
#include <QString>
#include <memory>

#include "app/figureswindow.h"
#include "app/sweepresult.h"

class QChart;
class QTableWidget;

// The result of Battle > Sweep: each race's survival probability against the value,
// the 95 % interval as a band around it, and a table of the figures of each value.
// File > Save As writes the CSV of the sweep.
class CSweepWindow : public CFiguresWindow {
    Q_OBJECT
public:
    CSweepWindow(std::shared_ptr<CSkirmaDoc> document, CSweepResult result, const QFont& displayFont);

    void SetDisplayFont(const QFont& font) override;
    void OnFileSave() override;
    void OnFileSaveAs() override;
    bool SavesCsv() const override { return true; }
    bool CanCopy() const override { return true; }
    QString TabSeparatedText() const override;

    const CSweepResult& Result() const { return result_; }
    // Writes the CSV to the path as a save does; a message tells when it cannot.
    bool SaveCsv(const QString& path);

private:
    void ShowChart();
    void ShowTable();

    CSweepResult result_;
    QChart* chart_;
    QTableWidget* table_;
    QFont displayFont_;
    QString path_; // where the CSV was saved last
};
