#pragma once

#include <QFont>
#include <memory>

#include "app/figureswindow.h"

class CSkirmaDoc;
class QBarSeries;
class QChart;
class QComboBox;
class QLabel;
class QTableWidget;

// Battle > Distribution: for one group, a histogram of its ships left over the
// battles fought, with the percentiles and the standard error of the average; for
// every race, its survival probability with the 95 % interval. It follows the
// document's battles and the group selected in the forces pane, and any group can be
// chosen in its list.
class CDistributionWindow : public CFiguresWindow {
    Q_OBJECT
public:
    CDistributionWindow(std::shared_ptr<CSkirmaDoc> document, const QFont& displayFont);

    void SetDisplayFont(const QFont& font) override;
    // Shows the figures of the battles fought so far.
    void Refresh();

    // At most this many bars: beyond one per number of ships, bars of equal width.
    static constexpr int kMaxBars = 21;
    static constexpr int kMaxLabels = 6;

private:
    void FillPrintout(CPrintout& printout) const override;
    // The figures shown of the group, by name: "battles", "average", "standardError",
    // "p5", "p50", "p95".
    QLabel* Figure(const QString& name) const;
    void FillGroupList();
    void ShowGroup();
    void ShowSurvival();

    QWidget* content_;
    QComboBox* groups_;
    QLabel* state_;
    QChart* chart_;
    QBarSeries* bars_ = nullptr;
    QLabel* survivalTitle_;
    QTableWidget* survival_;
    QFont displayFont_;
    // The forces pane's selection when last seen, so that a new one is followed.
    int seenRace_ = -1;
    int seenGroup_ = -1;
};
