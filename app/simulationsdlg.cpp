/*
 * Builds the form for a batch and turns its fields into a CBatchAsked. The constructor fills in
 * the proposed values and connects the buttons; accept() checks the fields, stores the result and
 * only then closes the dialog. A caller reads Result() after the dialog has closed, and finds it
 * empty after Cancel.
 */
#include "app/simulationsdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

CSimulationsDlg::CSimulationsDlg(QWidget* parent, int simulations, bool allCores) : QDialog(parent)
{
    const CDialogTemplate t(this, tr("Battle Simulations"));
    field_ = t.Edit("simulations", 40);
    field_->setText(FormatIntField(simulations));
    untilBox_ = t.CheckBox("until", tr("until &precise to \u00b1"));
    untilBox_->setToolTip(tr("Stop as soon as every race's 95 % survival interval is this narrow, and "
                             "every group's average as precise; the number above is then the most battles"));
    widthField_ = t.Edit("width", 28);
    widthField_->setAccessibleName(tr("Precision in percentage points"));
    widthField_->setText(FormatRealField(0.5));
    // toggled is not emitted for the box's first, unchecked state, so the field is disabled by
    // hand here.
    widthField_->setEnabled(false);
    connect(untilBox_, &QCheckBox::toggled, widthField_, &QWidget::setEnabled);
    allCoresBox_ = t.CheckBox("allCores", tr("&Use all processor cores"));
    allCoresBox_->setChecked(allCores);
    allCoresBox_->setToolTip(tr("Every battle draws from a stream of its own, so that the battles can be "
                                "fought at once; the same batch gives the same results every time"));
    QPushButton* ok = t.Button("ok", tr("OK"));
    ok->setDefault(true);
    QPushButton* cancel = t.Button("cancel", tr("Cancel"));
    auto* until = new QHBoxLayout;
    until->addWidget(untilBox_);
    until->addWidget(widthField_);
    until->addWidget(t.Label(tr("%")));
    until->addStretch();
    auto* layout = new QGridLayout;
    layout->addWidget(t.Label(tr("&Simulations"), field_), 0, 0);
    layout->addWidget(field_, 0, 1);
    layout->addLayout(until, 1, 0, 1, 2);
    layout->addWidget(allCoresBox_, 2, 0, 1, 2);
    layout->addLayout(t.ButtonColumn({ok, cancel}), 0, 2, 4, 1);
    // The empty fourth row takes the spare height, so the fields stay at the top beside the
    // buttons, which span all four rows.
    layout->setRowStretch(3, 1);
    t.SetLayout(layout);
    connect(ok, &QPushButton::clicked, this, &CSimulationsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSimulationsDlg::reject);
    field_->setFocus();
    field_->selectAll();
}

void CSimulationsDlg::accept()
{
    CFieldReader reader(this);
    CBatchAsked asked;
    double width = 0;
    // A field that fails its check keeps the dialog open with no result stored. The width is read
    // only when its box is checked, so a bad number in the disabled field does not block OK.
    if (!reader.Int(field_, asked.simulations, 1, kMaxSimulations) ||
        (untilBox_->isChecked() && !reader.Real(widthField_, width, 0.001, 100)))
        return;
    // From percentage points to a proportion: 0.5 becomes 0.005.
    if (untilBox_->isChecked())
        asked.untilPrecise = width / 100;
    asked.allCores = allCoresBox_->isChecked();
    result_ = asked;
    QDialog::accept();
}
