#include "app/simulationsdlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

CSimulationsDlg::CSimulationsDlg(QWidget* parent) : QDialog(parent)
{
    const CDialogTemplate t(this, QStringLiteral("Battle Simulations"), 185, 43);
    t.Label(QStringLiteral("Simulations"), 13, 18, 40, 7);
    field_ = t.Edit("simulations", 61, 15, 40, 12);
    field_->setText(FormatIntField(simulations_));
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
    QDialog::accept();
}
