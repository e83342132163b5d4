#include "dialogs/racenamedlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"

namespace {

constexpr int kMaxNameLength = 20;

} // namespace

CRaceNameDlg::CRaceNameDlg(QWidget* parent) : QDialog(parent)
{
    const CDialogTemplate t(this, QStringLiteral("Dialog"), 241, 57);
    t.Label(QStringLiteral("Race name"), 21, 25, 41, 7);
    nameEdit_ = t.Edit("raceName", 72, 22, 91, 12);
    QPushButton* ok = t.Button("ok", QStringLiteral("OK"), 175, 11, 50, 14);
    QPushButton* cancel = t.Button("cancel", QStringLiteral("Cancel"), 175, 28, 50, 14);
    ok->setDefault(true);
    SetKeyboardOrder({nameEdit_, ok, cancel});
    connect(ok, &QPushButton::clicked, this, &CRaceNameDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CRaceNameDlg::reject);
}

void CRaceNameDlg::accept()
{
    CFieldReader reader(this);
    if (reader.Name(nameEdit_, name, kMaxNameLength, CFieldReader::EmptyName::Refused))
        QDialog::accept();
}
