#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

#include "analysis/exactodds.h"
#include "app/figureswindow.h"

class CBattle;
class QChart;
class QComboBox;
class QLabel;
class QTableWidget;

// Battle > Exact Odds: the exact odds of the forces, in the form of the distribution
// window: for one group the probability of each number of ships left, with its
// expectation and percentiles; for every race its survival probability. The odds are
// those of the forces when they were computed; the command computes them again.
class CExactOddsWindow : public CFiguresWindow {
    Q_OBJECT
public:
    // The groups' texts and the races' names, in the order of the odds.
    struct CForces {
        QStringList groups;
        QStringList races;
    };
    CExactOddsWindow(std::shared_ptr<CSkirmaDoc> document, const QFont& displayFont);

    void SetDisplayFont(const QFont& font) override;
    // Shows these odds, of these forces; the group chosen stays chosen if it still exists.
    void SetOdds(CExactOdds odds, CForces forces);

    // What the window and Battle > Exact Odds compute within: some seconds at most.
    static CExactBudget Budget();
    // The odds of the battle's forces within the budget, computed on a thread of their
    // own while a box over the parent offers to stop (ExactStop::Cancelled).
    static CExactOdds Compute(const CBattle& battle, QWidget* parent);
    // Why the odds could not be computed, for a message.
    static QString StopText(ExactStop stop);

private:
    void FillPrintout(CPrintout& printout) const override;
    QLabel* Figure(const QString& name) const;
    void ShowGroup();
    void ShowSurvival();

    CExactOdds odds_;
    CForces forces_;
    QComboBox* groups_;
    QChart* chart_;
    QLabel* survivalTitle_;
    QTableWidget* survival_;
    QFont displayFont_;
};
