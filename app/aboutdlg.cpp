#include "app/aboutdlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "app/statictext.h"
#include "dialogs/dialogstyle.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Skirma"));
    setFont(DialogFont());
    const CDialogUnits units(font());
    setFixedSize(units.Rect(0, 0, 217, 65).size());
    auto* icon = new QLabel(this);
    const QRect iconPlace = units.Rect(11, 17, 18, 20);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/skirma.xpm")).pixmap(32, 32));
    icon->setGeometry(QRect(iconPlace.topLeft(), QSize(32, 32)));
    units.Place(StaticText(QStringLiteral("Orvane Battle Simulator Version 1.0"), this), 40, 10, 115, 8);
    units.Place(StaticText(QStringLiteral("Battle odds for Orvane"), this), 40, 26, 99, 8);
    units.Place(StaticText(QStringLiteral("Copyright (C) Skirma team"), this), 40, 42, 104, 8);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    units.Place(ok, 176, 6, 32, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
