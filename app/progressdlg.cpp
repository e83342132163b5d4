#include "app/progressdlg.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "dialogs/dialogstyle.h"
#include "dialogs/dialogtemplate.h"

CProgressDlg::CProgressDlg()
{
    const CDialogTemplate t(this, QStringLiteral("Simulation Running"), 191, 62);
    t.Label(QStringLiteral("Running turn"), 28, 17, 44, 12);
    battle_ = t.ValueLabel("battle", QStringLiteral("0"), 80, 17, 30, 7);
    t.Label(QStringLiteral("of"), 116, 17, 8, 7);
    battles_ = t.ValueLabel("battles", QStringLiteral("0"), 133, 17, 30, 7);
    stop_ = t.Button("stop", QStringLiteral("Stop"), 70, 39, 50, 14);
    connect(stop_, &QPushButton::clicked, this, [this] {
        ShowBattle();
        emit stopClicked();
    });
}

void CProgressDlg::ShowOver(QWidget* window)
{
    const CDialogUnits units(font());
    move(window->geometry().topLeft() + units.Rect(100, 100, 0, 0).topLeft());
    create();
    if (QWindow* handle = windowHandle(); handle != nullptr && window->windowHandle() != nullptr)
        handle->setTransientParent(window->windowHandle());
    show();
}

void CProgressDlg::SetBattle(int battle, bool showNow)
{
    battleNumber_ = battle;
    if (showNow || !shown_.isValid() || shown_.elapsed() >= kFrameMs)
        ShowBattle();
}

void CProgressDlg::ShowBattle()
{
    ShowValue(battle_, QString::number(battleNumber_));
    shown_.restart();
}

void CProgressDlg::SetBattles(int battles)
{
    ShowValue(battles_, QString::number(battles));
}
