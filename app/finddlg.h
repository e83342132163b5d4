#pragma once

#include <QDialog>
#include <optional>

#include "analysis/goalsearch.h"

class CBattle;
class CSweepRangeRows;
class QComboBox;
class QLabel;
class QLineEdit;
struct CGroupSelection;

// The search that the Find dialog asks for.
struct CFindAsked {
    CGoal goal;
    CGoalSearchSettings settings;
};

// Battle > Find ("What do I need?"): the group and field to search, their range, and
// the goal: its race, its kind (survives, is destroyed, keeps ships) with the group for
// keeps, and its threshold; the most battles for one value. A range or goal that cannot
// be searched is reported and the dialog stays.
class CFindDlg : public QDialog {
    Q_OBJECT
public:
    // The battle must have a group; the one selected in the forces pane comes first.
    CFindDlg(const CBattle& battle, const CGroupSelection& selection, QWidget* parent);

    // The search as it was accepted; none before OK.
    const std::optional<CFindAsked>& Result() const { return result_; }

    void accept() override;

private:
    // The goal's group is asked for keeps only; the threshold is in % or ships.
    void ShowGoalKind();
    GoalKind ChosenKind() const;

    CSweepRangeRows* range_;
    QComboBox* goalRaces_;
    QComboBox* goalKinds_;
    QComboBox* goalGroups_;
    QLineEdit* threshold_;
    QLabel* unit_;
    QLineEdit* cap_;
    std::optional<CFindAsked> result_;
};
