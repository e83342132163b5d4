#pragma once

#include <QDialog>

#include "analysis/sweep.h"

class CBattle;
class CSweepRangeRows;
struct CGroupSelection;
class QLineEdit;

// Battle > Sweep: the group, the field, its range of values and the battles to fight
// for each. The range is checked as skirma-cli checks it; a refused one is reported
// and the dialog stays.
class CSweepDlg : public QDialog {
    Q_OBJECT
public:
    // The battle must have a group; the one selected in the forces pane comes first.
    CSweepDlg(const CBattle& battle, const CGroupSelection& selection, QWidget* parent);

    // After OK.
    const CSweep& Sweep() const { return sweep_; }
    int BattlesPerValue() const { return battlesPerValue_; }

    void accept() override;

private:
    CSweepRangeRows* range_;
    QLineEdit* battles_;
    CSweep sweep_;
    int battlesPerValue_ = 1000;
};
