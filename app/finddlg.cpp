/*
 * Builds the form that asks for a goal search and turns its fields into a CFindAsked. The
 * constructor fills the lists with indexes into the battle's race table as item data, and accept
 * reads those indexes back, so the table's order must not change while the dialog is open. The
 * chosen kind of goal decides which list counts and whether the threshold is a percentage or a
 * number of ships.
 */
#include "app/finddlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>

#include "app/figuretext.h"
#include "app/sweeprangerows.h"
#include "battle/battle.h"
#include "battle/groupselection.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

namespace {

// The upper bound that accept puts on the field for the most battles a value.
constexpr int kMostCap = 100000000;

} // namespace

CFindDlg::CFindDlg(const CBattle& battle, const CGroupSelection& selection, QWidget* parent) : QDialog(parent)
{
    const CDialogTemplate t(this, tr("Find: What Do I Need?"));
    range_ = new CSweepRangeRows(t, this, battle, selection, CSweepRangeRows::Steps::Fine);
    goalRaces_ = t.DropDownList("goalRace", 70, 10);
    goalKinds_ = t.DropDownList("goalKind", 72, 10);
    goalGroups_ = t.DropDownList("goalGroup", 146, 10);
    threshold_ = t.Edit("threshold", 36);
    unit_ = t.Label(tr("% of the battles"));
    cap_ = t.Edit("cap", 50);
    QPushButton* ok = t.Button("ok", tr("OK"));
    QPushButton* cancel = t.Button("cancel", tr("Cancel"));
    ok->setDefault(true);
    auto* goal = new QHBoxLayout;
    goal->addWidget(goalRaces_);
    goal->addWidget(goalKinds_);
    auto* threshold = new QHBoxLayout;
    threshold->addWidget(threshold_);
    threshold->addWidget(unit_);
    threshold->addStretch();
    auto* form = new QFormLayout;
    range_->AddRows(t, form);
    form->addRow(t.Label(tr("G&oal"), goalRaces_), goal);
    form->addRow(t.Label(tr("Its gro&up"), goalGroups_), goalGroups_);
    form->addRow(t.Label(tr("At &least"), threshold_), threshold);
    form->addRow(t.Label(tr("&Most battles a value"), cap_), cap_);
    auto* layout = new QHBoxLayout;
    layout->addLayout(form);
    layout->addLayout(t.ButtonColumn({ok, cancel}));
    t.SetLayout(layout);
    SetKeyboardOrder({range_->OrderKeys(), goalRaces_, goalKinds_, goalGroups_, threshold_, cap_, ok, cancel});
    connect(ok, &QPushButton::clicked, this, &CFindDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFindDlg::reject);
    goalRaces_->setAccessibleName(tr("Goal race"));
    goalKinds_->setAccessibleName(tr("Goal"));
    goalGroups_->setAccessibleName(tr("Goal group"));

    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r) {
        // The item data hold the race's index; a group's item holds race and group together, so
        // group 0 of race 1 is QPoint(1, 0).
        goalRaces_->addItem(QString::fromStdString(table.races[r]->name), r);
        for (int g = 0; g < table.races[r]->groupCount; ++g)
            goalGroups_->addItem(GroupListText(*table.races[r], g), QPoint(r, g));
    }
    // Only the goal's race follows the selection; the list of goal groups stays on its first
    // entry.
    if (HasSelection(battle, selection))
        goalRaces_->setCurrentIndex(goalRaces_->findData(selection.race));
    goalKinds_->addItem(tr("survives"), static_cast<int>(GoalKind::Survives));
    goalKinds_->addItem(tr("is destroyed"), static_cast<int>(GoalKind::Destroyed));
    goalKinds_->addItem(tr("keeps ships"), static_cast<int>(GoalKind::Keeps));
    threshold_->setText(FormatRealField(95));
    cap_->setText(FormatIntField(CGoalSearchSettings().cap));
    // Called once by hand, since the signal is connected only after the list has been filled.
    ShowGoalKind();
    connect(goalKinds_, &QComboBox::currentIndexChanged, this, &CFindDlg::ShowGoalKind);
}

GoalKind CFindDlg::ChosenKind() const
{
    return static_cast<GoalKind>(goalKinds_->currentData().toInt());
}

// The number typed as threshold is kept when the kind changes; only its unit and its permitted
// range differ.
void CFindDlg::ShowGoalKind()
{
    const bool keeps = ChosenKind() == GoalKind::Keeps;
    goalGroups_->setEnabled(keeps);
    goalRaces_->setEnabled(!keeps);
    unit_->setText(keeps ? tr("ships on average") : tr("% of the battles"));
}

// Everything is read into local variables first, so a refused field or range leaves result_ as it
// was and the dialog open.
void CFindDlg::accept()
{
    CFieldReader reader(this);
    CFindAsked asked;
    CGoalSearchSettings& settings = asked.settings;
    double from = 0, to = 0, step = 0, threshold = 0;
    const bool keeps = ChosenKind() == GoalKind::Keeps;
    // Reading stops at the first field that fails, and the fields after it are not looked at. The
    // threshold may reach 100 as a percentage, or the largest 32-bit int as ships.
    if (!range_->Read(reader, settings.target, from, to, step) ||
        !reader.Real(threshold_, threshold, 0, keeps ? 2147483647.0 : 100.0) ||
        !reader.Int(cap_, settings.cap, 1, kMostCap))
        return;
    // Each number may be valid alone while the range as a whole cannot be searched for this field.
    if (const std::optional<CRangeRefusal> refused =
            GoalRangeRefused(settings.target.field, from, to, step)) {
        range_->Refuse(*refused);
        return;
    }
    settings.from = from;
    settings.to = to;
    settings.step = step;
    CGoal& goal = asked.goal;
    goal.kind = ChosenKind();
    if (keeps) {
        // For keeps, the race comes from the group's item; the disabled race list is ignored.
        const QPoint group = goalGroups_->currentData().toPoint();
        goal.race = group.x();
        goal.group = group.y();
        goal.threshold = threshold;
    } else {
        goal.race = goalRaces_->currentData().toInt();
        // The search takes a share of the battles: 95 typed becomes 0.95. A threshold in ships is
        // stored as typed.
        goal.threshold = threshold / 100;
    }
    // Stored before the base class closes the dialog, so that Result is ready for the caller once
    // it is accepted.
    result_ = std::move(asked);
    QDialog::accept();
}
