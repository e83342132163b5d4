/*
 * Asks for the range of a sweep and the battles to fight for each value, and keeps the answer only
 * when the input passes every check. The constructor lays out the fields, and accept reads them
 * into a local answer, expands the range into its values and only then closes the dialog.
 */
#include "app/sweepdlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/simulationsdlg.h"
#include "app/sweeprangerows.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

CSweepDlg::CSweepDlg(const CBattle& battle, const CGroupSelection& selection, QWidget* parent)
    : QDialog(parent)
{
    const CDialogTemplate t(this, tr("Sweep"));
    range_ = new CSweepRangeRows(t, this, battle, selection, CSweepRangeRows::Steps::FiveValues);
    battles_ = t.Edit("battles", 40);
    QPushButton* ok = t.Button("ok", tr("OK"));
    QPushButton* cancel = t.Button("cancel", tr("Cancel"));
    ok->setDefault(true);
    auto* form = new QFormLayout;
    range_->AddRows(t, form);
    form->addRow(t.Label(tr("&Battles per value"), battles_), battles_);
    auto* layout = new QHBoxLayout;
    layout->addLayout(form);
    layout->addLayout(t.ButtonColumn({ok, cancel}));
    t.SetLayout(layout);
    SetKeyboardOrder({range_->OrderKeys(), battles_, ok, cancel});
    connect(ok, &QPushButton::clicked, this, &CSweepDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSweepDlg::reject);
    battles_->setText(FormatIntField(CSweepAsked().battlesPerValue));
}

void CSweepDlg::accept()
{
    CFieldReader reader(this);
    CSweepAsked asked;
    CSweep& sweep = asked.sweep;
    double from = 0, to = 0, step = 0;
    // The battles are not checked until the range has been read. Either failure leaves the dialog
    // open and the result unset.
    if (!range_->Read(reader, sweep, from, to, step) ||
        !reader.Int(battles_, asked.battlesPerValue, 1, CSimulationsDlg::kMaxSimulations))
        return;
    // SweepValues fills sweep.values or returns a refusal, which the range rows are handed to deal
    // with.
    if (const std::optional<CRangeRefusal> refused = SweepValues(sweep.field, from, to, step, sweep.values)) {
        range_->Refuse(*refused);
        return;
    }
    result_ = std::move(asked);
    QDialog::accept();
}
