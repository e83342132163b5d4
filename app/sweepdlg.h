#pragma once

#include <QDialog>
#include <optional>

#include "analysis/sweep.h"

class CBattle;
class CSweepRangeRows;
struct CGroupSelection;
class QLineEdit;

// The sweep that the Sweep dialog asks for.
struct CSweepAsked {
    CSweep sweep;
    int battlesPerValue = 1000;
};

// Battle > Sweep: the group, the field, its range of values and the battles to fight
// for each. The range is checked as skirma-cli checks it; a refused one is reported
// and the dialog stays.
class CSweepDlg : public QDialog {
    Q_OBJECT
public:
    // The battle must have a group; the one selected in the forces pane comes first.
    CSweepDlg(const CBattle& battle, const CGroupSelection& selection, QWidget* parent);

    // The sweep as it was accepted; none before OK.
    const std::optional<CSweepAsked>& Result() const { return result_; }

    void accept() override;

private:
    CSweepRangeRows* range_;
    QLineEdit* battles_;
    std::optional<CSweepAsked> result_;
};
