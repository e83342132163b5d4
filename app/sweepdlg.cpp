#include "app/sweepdlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <algorithm>

#include "app/figuretext.h"
#include "app/simulationsdlg.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"
#include "model/battle.h"

CSweepDlg::CSweepDlg(const CBattle& battle, QWidget* parent) : QDialog(parent), battle_(battle)
{
    const CDialogTemplate t(this, tr("Sweep"));
    groups_ = t.DropDownList("group", 146, 10);
    fields_ = t.DropDownList("field", 100, 10);
    from_ = t.Edit("from", 36);
    to_ = t.Edit("to", 36);
    step_ = t.Edit("step", 28);
    battles_ = t.Edit("battles", 40);
    QPushButton* ok = t.Button("ok", tr("OK"));
    QPushButton* cancel = t.Button("cancel", tr("Cancel"));
    ok->setDefault(true);
    auto* range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(t.Label(tr("&to"), to_));
    range->addWidget(to_);
    range->addWidget(t.Label(tr("&step"), step_));
    range->addWidget(step_);
    auto* form = new QFormLayout;
    form->addRow(t.Label(tr("&Group"), groups_), groups_);
    form->addRow(t.Label(tr("&Field"), fields_), fields_);
    form->addRow(t.Label(tr("F&rom"), from_), range);
    form->addRow(t.Label(tr("&Battles per value"), battles_), battles_);
    auto* layout = new QHBoxLayout;
    layout->addLayout(form);
    layout->addLayout(t.ButtonColumn({ok, cancel}));
    t.SetLayout(layout);
    SetKeyboardOrder({groups_, fields_, from_, to_, step_, battles_, ok, cancel});
    connect(ok, &QPushButton::clicked, this, &CSweepDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSweepDlg::reject);

    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r)
        for (int g = 0; g < table.races[r]->groupCount; ++g) {
            groups_->addItem(GroupListText(*table.races[r], g), QPoint(r, g));
        }
    if (battle.HasSelection())
        groups_->setCurrentIndex(groups_->findData(QPoint(battle.selectedRace, battle.selectedGroup)));
    for (const SweepField field : kSweepFields)
        fields_->addItem(SweepFieldText(field), static_cast<int>(field));
    battles_->setText(FormatIntField(battlesPerValue_));
    ProposeRange();
    connect(groups_, &QComboBox::currentIndexChanged, this, &CSweepDlg::ProposeRange);
    connect(fields_, &QComboBox::currentIndexChanged, this, &CSweepDlg::ProposeRange);
}

SweepField CSweepDlg::ChosenField() const
{
    return static_cast<SweepField>(fields_->currentData().toInt());
}

void CSweepDlg::ProposeRange()
{
    const QPoint chosen = groups_->currentData().toPoint();
    if (groups_->currentIndex() < 0)
        return;
    const CGroup& group = *battle_.Races().races[chosen.x()]->groups[chosen.y()];
    const SweepField field = ChosenField();
    if (field == SweepField::Ships) {
        const int step = std::max(1, std::min(group.ships, 1 << 28) / 2);
        from_->setText(FormatIntField(0));
        to_->setText(FormatIntField(4 * step));
        step_->setText(FormatIntField(step));
        return;
    }
    const double present = SweepFieldValue(group, field);
    from_->setText(FormatRealField(std::max(0.0, present - 1)));
    to_->setText(FormatRealField(present + 1));
    step_->setText(FormatRealField(0.5));
}

void CSweepDlg::accept()
{
    CFieldReader reader(this);
    double from = 0, to = 0, step = 0;
    int battles = battlesPerValue_;
    if (!reader.Real(from_, from) || !reader.Real(to_, to) || !reader.Real(step_, step) ||
        !reader.Int(battles_, battles, 1, CSimulationsDlg::kMaxSimulations))
        return;
    CSweep sweep;
    const QPoint chosen = groups_->currentData().toPoint();
    sweep.race = chosen.x();
    sweep.group = chosen.y();
    sweep.field = ChosenField();
    const std::string refused = SweepValues(sweep.field, from, to, step, sweep.values);
    if (!refused.empty()) {
        QString text = QString::fromStdString(refused);
        text[0] = text[0].toUpper();
        ShowDialogMessage(this, text + '.');
        from_->setFocus();
        from_->selectAll();
        return;
    }
    sweep_ = std::move(sweep);
    battlesPerValue_ = battles;
    QDialog::accept();
}
