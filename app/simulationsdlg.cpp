#include "app/simulationsdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

CSimulationsDlg::CSimulationsDlg(QWidget* parent, int simulations, bool allCores)
    : QDialog(parent), simulations_(simulations), allCores_(allCores)
{
    const CDialogTemplate t(this, QStringLiteral("Battle Simulations"), 185, 58);
    t.Label(QStringLiteral("Simulations"), 13, 18, 40, 7);
    field_ = t.Edit("simulations", 61, 15, 40, 12);
    field_->setText(FormatIntField(simulations_));
    allCoresBox_ = t.CheckBox("allCores", QStringLiteral("Use all processor cores"), 13, 38, 110, 10);
    allCoresBox_->setChecked(allCores_);
    allCoresBox_->setToolTip(
        QStringLiteral("Every battle draws from a stream of its own, so that the battles can be "
                       "fought at once; the same batch gives the same results every time"));
    QPushButton* ok = t.Button("ok", QStringLiteral("OK"), 129, 6, 50, 14);
    ok->setDefault(true);
    QPushButton* cancel = t.Button("cancel", QStringLiteral("Cancel"), 129, 23, 50, 14);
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
