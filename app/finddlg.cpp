#include "app/finddlg.h"

#include <QComboBox>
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
    const CDialogTemplate t(this, tr("Find: What Do I Need?"), 262, 138);
    t.Label(tr("Group"), 7, 9, 40, 8);
    groups_ = t.DropDownList("group", 52, 7, 146, 90);
    t.Label(tr("Field"), 7, 26, 40, 8);
    fields_ = t.DropDownList("field", 52, 24, 100, 90);
    t.Label(tr("From"), 7, 43, 40, 8);
    from_ = t.Edit("from", 52, 41, 36, 12);
    t.Label(tr("to"), 94, 43, 12, 8);
    to_ = t.Edit("to", 108, 41, 36, 12);
    t.Label(tr("step"), 150, 43, 18, 8);
    step_ = t.Edit("step", 170, 41, 28, 12);
    t.Label(tr("Goal"), 7, 64, 40, 8);
    goalRaces_ = t.DropDownList("goalRace", 52, 62, 70, 90);
    goalKinds_ = t.DropDownList("goalKind", 126, 62, 72, 90);
    t.Label(tr("Its group"), 7, 81, 40, 8);
    goalGroups_ = t.DropDownList("goalGroup", 52, 79, 146, 90);
    t.Label(tr("At least"), 7, 98, 40, 8);
    threshold_ = t.Edit("threshold", 52, 96, 36, 12);
    unit_ = t.Label(tr("% of the battles"), 92, 98, 110, 8);
    t.Label(tr("Most battles a value"), 7, 119, 80, 8);
    cap_ = t.Edit("cap", 92, 117, 50, 12);
    QPushButton* ok = t.Button("ok", tr("OK"), 206, 6, 50, 14);
    QPushButton* cancel = t.Button("cancel", tr("Cancel"), 206, 23, 50, 14);
    ok->setDefault(true);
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
