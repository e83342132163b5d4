#include "app/finddlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <algorithm>

#include "app/figuretext.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"
#include "model/battle.h"

namespace {

constexpr int kMostCap = 100000000;

} // namespace

CFindDlg::CFindDlg(const CBattle& battle, QWidget* parent) : QDialog(parent), battle_(battle)
{
    const CDialogTemplate t(this, tr("Find: What Do I Need?"));
    groups_ = t.DropDownList("group", 146, 10);
    fields_ = t.DropDownList("field", 100, 10);
    from_ = t.Edit("from", 36);
    to_ = t.Edit("to", 36);
    step_ = t.Edit("step", 28);
    goalRaces_ = t.DropDownList("goalRace", 70, 10);
    goalKinds_ = t.DropDownList("goalKind", 72, 10);
    goalGroups_ = t.DropDownList("goalGroup", 146, 10);
    threshold_ = t.Edit("threshold", 36);
    unit_ = t.Label(tr("% of the battles"));
    cap_ = t.Edit("cap", 50);
    QPushButton* ok = t.Button("ok", tr("OK"));
    QPushButton* cancel = t.Button("cancel", tr("Cancel"));
    ok->setDefault(true);
    auto* range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(t.Label(tr("&to"), to_));
    range->addWidget(to_);
    range->addWidget(t.Label(tr("&step"), step_));
    range->addWidget(step_);
    auto* goal = new QHBoxLayout;
    goal->addWidget(goalRaces_);
    goal->addWidget(goalKinds_);
    auto* threshold = new QHBoxLayout;
    threshold->addWidget(threshold_);
    threshold->addWidget(unit_);
    threshold->addStretch();
    auto* form = new QFormLayout;
    form->addRow(t.Label(tr("&Group"), groups_), groups_);
    form->addRow(t.Label(tr("&Field"), fields_), fields_);
    form->addRow(t.Label(tr("F&rom"), from_), range);
    form->addRow(t.Label(tr("G&oal"), goalRaces_), goal);
    form->addRow(t.Label(tr("Its gro&up"), goalGroups_), goalGroups_);
    form->addRow(t.Label(tr("At &least"), threshold_), threshold);
    form->addRow(t.Label(tr("&Most battles a value"), cap_), cap_);
    auto* layout = new QHBoxLayout;
    layout->addLayout(form);
    layout->addLayout(t.ButtonColumn({ok, cancel}));
    t.SetLayout(layout);
    SetKeyboardOrder({groups_, fields_, from_, to_, step_, goalRaces_, goalKinds_, goalGroups_, threshold_,
                      cap_, ok, cancel});
    connect(ok, &QPushButton::clicked, this, &CFindDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFindDlg::reject);
    groups_->setAccessibleName(tr("Group"));
    fields_->setAccessibleName(tr("Field"));
    goalRaces_->setAccessibleName(tr("Goal race"));
    goalKinds_->setAccessibleName(tr("Goal"));
    goalGroups_->setAccessibleName(tr("Goal group"));

    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r) {
        goalRaces_->addItem(QString::fromStdString(table.races[r]->name), r);
        for (int g = 0; g < table.races[r]->groupCount; ++g) {
            groups_->addItem(GroupListText(*table.races[r], g), QPoint(r, g));
            goalGroups_->addItem(GroupListText(*table.races[r], g), QPoint(r, g));
        }
    }
    if (battle.HasSelection()) {
        groups_->setCurrentIndex(groups_->findData(QPoint(battle.selectedRace, battle.selectedGroup)));
        goalRaces_->setCurrentIndex(goalRaces_->findData(battle.selectedRace));
    }
    for (const SweepField field : kSweepFields)
        fields_->addItem(SweepFieldText(field), static_cast<int>(field));
    goalKinds_->addItem(tr("survives"), static_cast<int>(GoalKind::Survives));
    goalKinds_->addItem(tr("is destroyed"), static_cast<int>(GoalKind::Destroyed));
    goalKinds_->addItem(tr("keeps ships"), static_cast<int>(GoalKind::Keeps));
    threshold_->setText(FormatRealField(95));
    cap_->setText(FormatIntField(settings_.cap));
    ProposeRange();
    ShowGoalKind();
    connect(groups_, &QComboBox::currentIndexChanged, this, &CFindDlg::ProposeRange);
    connect(fields_, &QComboBox::currentIndexChanged, this, &CFindDlg::ProposeRange);
    connect(goalKinds_, &QComboBox::currentIndexChanged, this, &CFindDlg::ShowGoalKind);
}

SweepField CFindDlg::ChosenField() const
{
    return static_cast<SweepField>(fields_->currentData().toInt());
}

GoalKind CFindDlg::ChosenKind() const
{
    return static_cast<GoalKind>(goalKinds_->currentData().toInt());
}

void CFindDlg::ProposeRange()
{
    if (groups_->currentIndex() < 0)
        return;
    const QPoint chosen = groups_->currentData().toPoint();
    const CGroup& group = *battle_.Races().races[chosen.x()]->groups[chosen.y()];
    const SweepField field = ChosenField();
    if (field == SweepField::Ships) {
        from_->setText(FormatIntField(0));
        to_->setText(FormatIntField(std::max(1, std::min(group.ships, 1 << 28) * 2)));
        step_->setText(FormatIntField(1));
        return;
    }
    const double present = SweepFieldValue(group, field);
    from_->setText(FormatRealField(std::max(0.0, present - 1)));
    to_->setText(FormatRealField(present + 1));
    step_->setText(FormatRealField(0.01));
}

void CFindDlg::ShowGoalKind()
{
    const bool keeps = ChosenKind() == GoalKind::Keeps;
    goalGroups_->setEnabled(keeps);
    goalRaces_->setEnabled(!keeps);
    unit_->setText(keeps ? tr("ships on average") : tr("% of the battles"));
}

void CFindDlg::accept()
{
    CFieldReader reader(this);
    double from = 0, to = 0, step = 0, threshold = 0;
    int cap = settings_.cap;
    const bool keeps = ChosenKind() == GoalKind::Keeps;
    if (!reader.Real(from_, from) || !reader.Real(to_, to) || !reader.Real(step_, step) ||
        !reader.Real(threshold_, threshold, 0, keeps ? 2147483647.0 : 100.0) ||
        !reader.Int(cap_, cap, 1, kMostCap))
        return;
    CGoalSearchSettings settings;
    const QPoint chosen = groups_->currentData().toPoint();
    settings.target.race = chosen.x();
    settings.target.group = chosen.y();
    settings.target.field = ChosenField();
    if (const std::string refused = GoalRangeRefused(settings.target.field, from, to, step);
        !refused.empty()) {
        QString text = QString::fromStdString(refused);
        text[0] = text[0].toUpper();
        ShowDialogMessage(this, text + '.');
        from_->setFocus();
        from_->selectAll();
        return;
    }
    settings.from = from;
    settings.to = to;
    settings.step = step;
    settings.cap = cap;
    CGoal goal;
    goal.kind = ChosenKind();
    if (keeps) {
        const QPoint group = goalGroups_->currentData().toPoint();
        goal.race = group.x();
        goal.group = group.y();
        goal.threshold = threshold;
    } else {
        goal.race = goalRaces_->currentData().toInt();
        goal.threshold = threshold / 100;
    }
    goal_ = goal;
    settings_ = std::move(settings);
    QDialog::accept();
}
