#pragma once

#include <QObject>
#include <QString>

#include "analysis/sweep.h"

class CBattle;
class CDialogTemplate;
class CFieldReader;
class QComboBox;
class QDialog;
class QFormLayout;
class QLineEdit;
class QWidget;
struct CGroupSelection;

// The group, field and range rows that Sweep and Find share. Choosing another group or
// field proposes a range around the group's present value. The dialog owns the rows.
class CSweepRangeRows : public QObject {
    Q_OBJECT
public:
    // A sweep proposes five values: ships from none to twice as many, technology one
    // level either side. A search proposes the same span by a step of 1 or 0.01.
    enum class Steps { FiveValues, Fine };

    // The battle must have a group; the one selected in the forces pane comes first.
    CSweepRangeRows(const CDialogTemplate& t, QDialog* dialog, const CBattle& battle,
                    const CGroupSelection& selection, Steps steps);

    void AddRows(const CDialogTemplate& t, QFormLayout* form) const;

    // The chosen group and field in target, and the range as typed; false once a field
    // has been reported.
    bool Read(CFieldReader& reader, CSweep& target, double& from, double& to, double& step) const;
    // Reports a range the model refused and returns to From.
    void Refuse(const CRangeRefusal& refusal) const;
    // Why the range is refused, as the window says it.
    static QString RefusalText(const CRangeRefusal& refusal);
    // The Tab key visits the rows in order; the last control of them, after which the
    // dialog's own follow.
    QWidget* OrderKeys() const;

private:
    void ProposeRange() const;
    SweepField ChosenField() const;

    QComboBox* const groups_;
    QComboBox* const fields_;
    QLineEdit* const from_;
    QLineEdit* const to_;
    QLineEdit* const step_;
    const CBattle& battle_;
    Steps steps_;
};
