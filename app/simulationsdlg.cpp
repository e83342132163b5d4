#include "app/simulationsdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

CSimulationsDlg::CSimulationsDlg(QWidget* parent, int simulations, bool allCores)
    : QDialog(parent), simulations_(simulations), allCores_(allCores)
{
    const CDialogTemplate t(this, tr("Battle Simulations"));
    field_ = t.Edit("simulations", 40);
    field_->setText(FormatIntField(simulations_));
    allCoresBox_ = t.CheckBox("allCores", tr("&Use all processor cores"));
    allCoresBox_->setChecked(allCores_);
    allCoresBox_->setToolTip(tr("Every battle draws from a stream of its own, so that the battles can be "
                                "fought at once; the same batch gives the same results every time"));
    QPushButton* ok = t.Button("ok", tr("OK"));
    ok->setDefault(true);
    QPushButton* cancel = t.Button("cancel", tr("Cancel"));
    auto* layout = new QGridLayout;
    layout->addWidget(t.Label(tr("&Simulations"), field_), 0, 0);
    layout->addWidget(field_, 0, 1);
    layout->addWidget(allCoresBox_, 1, 0, 1, 2);
    layout->addLayout(t.ButtonColumn({ok, cancel}), 0, 2, 3, 1);
    layout->setRowStretch(2, 1);
    t.SetLayout(layout);
    connect(ok, &QPushButton::clicked, this, &CSimulationsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSimulationsDlg::reject);
    field_->setFocus();
    field_->selectAll();
}

void CSimulationsDlg::accept()
{
    CFieldReader reader(this);
    int simulations = simulations_;
    if (!reader.Int(field_, simulations, 1, kMaxSimulations))
        return;
    simulations_ = simulations;
    allCores_ = allCoresBox_->isChecked();
    QDialog::accept();
}
