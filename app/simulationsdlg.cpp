#include "app/simulationsdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

CSimulationsDlg::CSimulationsDlg(QWidget* parent, bool allCores) : QDialog(parent), allCores_(allCores)
{
    const CDialogTemplate t(this, QStringLiteral("Battle Simulations"), 185, 74);
    t.Label(QStringLiteral("Simulations"), 13, 18, 40, 7);
    field_ = t.Edit("simulations", 61, 15, 40, 12);
    field_->setText(FormatIntField(simulations_));
    untilBox_ = t.CheckBox("until", tr("until precise to \u00b1"), 13, 36, 72, 10);
    untilBox_->setToolTip(tr("Stop as soon as every race's 95 % survival interval is this narrow, and "
                             "every group's average as precise; the number above is then the most battles"));
    widthField_ = t.Edit("width", 88, 35, 28, 12);
    widthField_->setAccessibleName(tr("Precision in percentage points"));
    widthField_->setText(FormatRealField(0.5));
    t.Label(tr("%"), 119, 37, 10, 7);
    widthField_->setEnabled(false);
    connect(untilBox_, &QCheckBox::toggled, widthField_, &QWidget::setEnabled);
    allCoresBox_ = t.CheckBox("allCores", QStringLiteral("Use all processor cores"), 13, 56, 110, 10);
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
    double width = 0;
    if (!reader.Int(field_, simulations, 1, kMaxSimulations) ||
        (untilBox_->isChecked() && !reader.Real(widthField_, width, 0.001, 100)))
        return;
    simulations_ = simulations;
    untilPrecise_ = untilBox_->isChecked() ? std::optional<double>(width / 100) : std::nullopt;
    allCores_ = allCoresBox_->isChecked();
    QDialog::accept();
}
