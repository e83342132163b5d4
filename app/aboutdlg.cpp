#include "app/aboutdlg.h"

#include <QIcon>
#include <QPushButton>

#include "dialogs/dialogtemplate.h"
#include "model/version.h"
#include "res/resources.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    const CDialogTemplate t(this, QStringLiteral("About Skirma"), 217, 65);
    t.Icon("icon", WindowIcon(QStringLiteral("skirma")), 11, 17, 18, 20);
    t.Label(QStringLiteral("Orvane Battle Simulator Version %1").arg(QLatin1String(kSkirmaVersion)), 40, 10,
            115, 8);
    t.Label(QStringLiteral("Battle odds for Orvane"), 40, 26, 99, 8);
    t.Label(QStringLiteral("Copyright (C) Skirma team"), 40, 42, 104, 8);
    QPushButton* ok = t.Button("ok", QStringLiteral("OK"), 176, 6, 32, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
