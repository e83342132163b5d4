#include "app/sweeprangerows.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <algorithm>

#include "app/figuretext.h"
#include "battle/battle.h"
#include "battle/groupselection.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

CSweepRangeRows::CSweepRangeRows(const CDialogTemplate& t, QDialog* dialog, const CBattle& battle,
                                 const CGroupSelection& selection, Steps steps)
    : QObject(dialog), groups(t.DropDownList("group", 146, 10)), fields(t.DropDownList("field", 100, 10)),
      from(t.Edit("from", 36)), to(t.Edit("to", 36)), step(t.Edit("step", 28)), battle_(battle), steps_(steps)
{
    groups->setAccessibleName(tr("Group"));
    fields->setAccessibleName(tr("Field"));
    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r)
        for (int g = 0; g < table.races[r]->groupCount; ++g)
            groups->addItem(GroupListText(*table.races[r], g), QPoint(r, g));
    if (HasSelection(battle, selection))
        groups->setCurrentIndex(groups->findData(QPoint(selection.race, selection.group)));
    for (const SweepField field : kSweepFields)
        fields->addItem(SweepFieldText(field), static_cast<int>(field));
    ProposeRange();
    connect(groups, &QComboBox::currentIndexChanged, this, [this] { ProposeRange(); });
    connect(fields, &QComboBox::currentIndexChanged, this, [this] { ProposeRange(); });
}

void CSweepRangeRows::AddRows(const CDialogTemplate& t, QFormLayout* form) const
{
    auto* range = new QHBoxLayout;
    range->addWidget(from);
    range->addWidget(t.Label(tr("&to"), to));
    range->addWidget(to);
    range->addWidget(t.Label(tr("&step"), step));
    range->addWidget(step);
    form->addRow(t.Label(tr("&Group"), groups), groups);
    form->addRow(t.Label(tr("&Field"), fields), fields);
    form->addRow(t.Label(tr("F&rom"), from), range);
}

SweepField CSweepRangeRows::ChosenField() const
{
    return static_cast<SweepField>(fields->currentData().toInt());
}

void CSweepRangeRows::ProposeRange() const
{
    if (groups->currentIndex() < 0)
        return;
    const QPoint chosen = groups->currentData().toPoint();
    const CGroup& group = *battle_.Races().races[chosen.x()]->groups[chosen.y()];
    const SweepField field = ChosenField();
    const bool fine = steps_ == Steps::Fine;
    if (field == SweepField::Ships) {
        const int half = std::max(1, std::min(group.ships, 1 << 28) / 2);
        from->setText(FormatIntField(0));
        to->setText(FormatIntField(fine ? std::max(1, std::min(group.ships, 1 << 28) * 2) : 4 * half));
        step->setText(FormatIntField(fine ? 1 : half));
        return;
    }
    const double present = SweepFieldValue(group, field);
    from->setText(FormatRealField(std::max(0.0, present - 1)));
    to->setText(FormatRealField(present + 1));
    step->setText(FormatRealField(fine ? 0.01 : 0.5));
}

bool CSweepRangeRows::Read(CFieldReader& reader, CSweep& target, double& fromValue, double& toValue,
                           double& stepValue) const
{
    if (!reader.Real(from, fromValue) || !reader.Real(to, toValue) || !reader.Real(step, stepValue))
        return false;
    const QPoint chosen = groups->currentData().toPoint();
    target.race = chosen.x();
    target.group = chosen.y();
    target.field = ChosenField();
    return true;
}

void CSweepRangeRows::Refuse(const std::string& refused) const
{
    QString text = QString::fromStdString(refused);
    text[0] = text[0].toUpper();
    ShowDialogMessage(static_cast<QWidget*>(parent()), text + '.');
    from->setFocus();
    from->selectAll();
}
