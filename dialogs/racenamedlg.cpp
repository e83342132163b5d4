/*
 * Asks for a race name and closes on OK only when CFieldReader accepts the text, so name_ holds a
 * checked name once the dialog is accepted.
 */
#include "dialogs/racenamedlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

namespace {

constexpr int kMaxNameLength = 20;

} // namespace

CRaceNameDlg::CRaceNameDlg(QWidget* parent) : QDialog(parent)
{
    const CDialogTemplate t(this, tr("Add Race"));
    nameEdit_ = t.Edit("raceName", 91);
    QPushButton* ok = t.Button("ok", tr("OK"));
    QPushButton* cancel = t.Button("cancel", tr("Cancel"));
    ok->setDefault(true);
    auto* layout = new QGridLayout;
    layout->addWidget(t.Label(tr("Race &name"), nameEdit_), 0, 0);
    layout->addWidget(nameEdit_, 0, 1);
    layout->addLayout(t.ButtonColumn({ok, cancel}), 0, 2, 2, 1);
    // The empty second row takes the spare height, which keeps the name at the top.
    layout->setRowStretch(1, 1);
    t.SetLayout(layout);
    SetKeyboardOrder({nameEdit_, ok, cancel});
    connect(ok, &QPushButton::clicked, this, &CRaceNameDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CRaceNameDlg::reject);
}

void CRaceNameDlg::accept()
{
    // A refused name has been reported by the reader; the dialog stays open for another try.
    CFieldReader reader(this);
    if (reader.Name(nameEdit_, name_, kMaxNameLength, CFieldReader::EmptyName::Refused))
        QDialog::accept();
}
