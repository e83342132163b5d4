/*
 * Builds the about box: an icon at the left, three lines of text in the middle and an OK button at
 * the right that accepts the dialog.
 */
#include "app/aboutdlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/version.h"
#include "dialogs/dialogtemplate.h"
#include "res/resources.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    const CDialogTemplate t(this, tr("About Skirma"));
    auto* lines = new QVBoxLayout;
    for (const QString& line : {tr("Orvane Battle Simulator Version %1").arg(QLatin1String(kSkirmaVersion)),
                                tr("Battle odds for Orvane"), tr("Copyright (C) Skirma team")})
        lines->addWidget(t.Label(line));
    // Takes up the spare height, so that the lines stay together at the top.
    lines->addStretch();
    QPushButton* ok = t.Button("ok", tr("OK"));
    // Enter presses this button too.
    ok->setDefault(true);
    auto* layout = new QHBoxLayout;
    layout->addWidget(t.Icon("icon", WindowIcon(QStringLiteral("skirma"))));
    layout->addLayout(lines);
    layout->addLayout(t.ButtonColumn({ok}));
    t.SetLayout(layout);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
