#include "app/simulationsdlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/statictext.h"
#include "dialogs/dialogstyle.h"
#include "dialogs/fieldexchange.h"

CSimulationsDlg::CSimulationsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Battle Simulations"));
    setFont(DialogFont());
    const CDialogUnits units(font());
    setFixedSize(units.Rect(0, 0, 185, 43).size());
    units.Place(StaticText(QStringLiteral("Simulations"), this), 13, 18, 40, 7);
    field_ = new QLineEdit(FormatIntField(simulations_), this);
    field_->setObjectName(QStringLiteral("1000"));
    units.Place(field_, 61, 15, 40, 12);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    units.Place(ok, 129, 6, 50, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    units.Place(cancel, 129, 23, 50, 14);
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
