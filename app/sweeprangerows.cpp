/*
 * Offers the battle's groups and the sweepable fields in two lists, and writes a proposed range
 * into three edits each time either choice changes. Each group item carries its race and group
 * index as a QPoint, and each field item its enum value, so the proposal and the reading both go
 * from the list's current data back to the battle. The owning dialog lays the rows out, then reads
 * them on acceptance and shows a refusal if the range is turned down.
 */
#include "app/sweeprangerows.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <algorithm>

#include "analysis/goalsearch.h"
#include "app/figuretext.h"
#include "battle/battle.h"
#include "battle/groupselection.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"
#include "forces/valuelimit.h"

// The battle is kept by reference and read again at each proposal, so it must outlive the rows.
CSweepRangeRows::CSweepRangeRows(const CDialogTemplate& t, QDialog* dialog, const CBattle& battle,
                                 const CGroupSelection& selection, Steps steps)
    : QObject(dialog), groups_(t.DropDownList("group", 146, 10)), fields_(t.DropDownList("field", 100, 10)),
      from_(t.Edit("from", 36)), to_(t.Edit("to", 36)), step_(t.Edit("step", 28)), battle_(battle),
      steps_(steps)
{
    groups_->setAccessibleName(tr("Group"));
    fields_->setAccessibleName(tr("Field"));
    const CRaceTable& table = battle.Races();
    // x is the race and y the group within it; ProposeRange and Read unpack the point the same
    // way.
    for (int r = 0; r < table.raceCount; ++r)
        for (int g = 0; g < table.races[r]->groupCount; ++g)
            groups_->addItem(GroupListText(*table.races[r], g), QPoint(r, g));
    // Without a selection the first group added stays current.
    if (HasSelection(battle, selection))
        groups_->setCurrentIndex(groups_->findData(QPoint(selection.race, selection.group)));
    for (const SweepField field : kSweepFields)
        fields_->addItem(SweepFieldText(field), static_cast<int>(field));
    // Called by hand once and connected only now: while the lists were being filled, a signal
    // would have proposed a range before there was a field to choose.
    ProposeRange();
    connect(groups_, &QComboBox::currentIndexChanged, this, [this] { ProposeRange(); });
    connect(fields_, &QComboBox::currentIndexChanged, this, [this] { ProposeRange(); });
}

// The three edits of the range share one row of the form, so only From is labelled in the form's
// label column.
void CSweepRangeRows::AddRows(const CDialogTemplate& t, QFormLayout* form) const
{
    auto* range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(t.Label(tr("&to"), to_));
    range->addWidget(to_);
    range->addWidget(t.Label(tr("&step"), step_));
    range->addWidget(step_);
    form->addRow(t.Label(tr("&Group"), groups_), groups_);
    form->addRow(t.Label(tr("&Field"), fields_), fields_);
    form->addRow(t.Label(tr("F&rom"), from_), range);
}

SweepField CSweepRangeRows::ChosenField() const
{
    return static_cast<SweepField>(fields_->currentData().toInt());
}

// Replaces whatever was typed in the three edits.
void CSweepRangeRows::ProposeRange() const
{
    if (groups_->currentIndex() < 0)
        return;
    const QPoint chosen = groups_->currentData().toPoint();
    const CGroup& group = *battle_.Races().races[chosen.x()]->groups[chosen.y()];
    const SweepField field = ChosenField();
    const bool fine = steps_ == Steps::Fine;
    if (field == SweepField::Ships) {
        // The cap of 2^28 keeps the products below within an int. 10 ships give a half of 5 and so
        // 0, 5, 10, 15, 20; the fine search goes from 0 to 20 by 1. With 0 or 1 ship half is still
        // 1, so the step is never 0.
        const int half = std::max(1, std::min(group.ships, 1 << 28) / 2);
        from_->setText(FormatIntField(0));
        to_->setText(FormatIntField(fine ? std::max(1, std::min(group.ships, 1 << 28) * 2) : 4 * half));
        step_->setText(FormatIntField(fine ? 1 : half));
        return;
    }
    // A level of 1.5 proposes 0.5 to 2.5; one of 0.4 starts at 0 instead of below it and ends at
    // 1.4.
    const double present = SweepFieldValue(group, field);
    from_->setText(FormatRealField(std::max(0.0, present - 1)));
    to_->setText(FormatRealField(present + 1));
    step_->setText(FormatRealField(fine ? 0.01 : 0.5));
}

// Stops at the first edit that cannot be read, before target is touched. The values of the sweep
// are not filled in here: the caller gets the three numbers and makes them from those.
bool CSweepRangeRows::Read(CFieldReader& reader, CSweep& target, double& fromValue, double& toValue,
                           double& stepValue) const
{
    if (!reader.Real(from_, fromValue) || !reader.Real(to_, toValue) || !reader.Real(step_, stepValue))
        return false;
    const QPoint chosen = groups_->currentData().toPoint();
    target.race = chosen.x();
    target.group = chosen.y();
    target.field = ChosenField();
    return true;
}

QString CSweepRangeRows::RefusalText(const CRangeRefusal& refusal)
{
    // Twelve digits hide the rounding of binary fractions, so 0.1 + 0.2 reads 0.3. What value and
    // other stand for depends on the fault.
    const QString value = QString::number(refusal.value, 'g', 12);
    const QString other = QString::number(refusal.other, 'g', 12);
    switch (refusal.fault) {
    case RangeFault::ShipsOutOfRange:
        return tr("Ships must be whole numbers from 0 to 2147483647, not %1.").arg(value);
    case RangeFault::TechnologyOutOfRange:
        return tr("%1 must be from 0 to %2, not %3.")
            .arg(SweepFieldText(refusal.field), QString::number(MAX_VALUE_MAGNITUDE, 'g', 12), value);
    case RangeFault::ShipStepNotWhole:
        return tr("The step of ships must be a whole number, not %1.").arg(value);
    case RangeFault::StepNotPositive:
        return tr("The step must be above 0, not %1.").arg(value);
    case RangeFault::EndBelowStart:
        return tr("The range must not end (%1) below its start (%2).").arg(value, other);
    case RangeFault::TooManyValues:
        return tr("A sweep has at most %1 values, not %2.").arg(kMaxSweepValues).arg(value);
    case RangeFault::StepTooSmall:
        return tr("The step %1 is too small: two values are %2 to 12 digits.").arg(value, other);
    case RangeFault::GoalStepRefused:
        return tr("The step must be above 0 (a whole number for ships), not %1.").arg(value);
    case RangeFault::TooManyGoalValues:
        return tr("A search has at most %1 values; the step %2 is too small.")
            .arg(QString::number(kMostGoalValues, 'f', 0), value);
    }
    // Reached only by a fault that has no case above.
    return {};
}

QWidget* CSweepRangeRows::OrderKeys() const
{
    SetKeyboardOrder({groups_, fields_, from_, to_, step_});
    return step_;
}

// The parent is the dialog given to the constructor, which the cast relies on. Whatever the fault,
// the focus goes to From with its text selected, so that typing replaces it.
void CSweepRangeRows::Refuse(const CRangeRefusal& refusal) const
{
    ShowDialogMessage(static_cast<QWidget*>(parent()), RefusalText(refusal));
    from_->setFocus();
    from_->selectAll();
}
