#include "app/progressdlg.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "app/statictext.h"
#include "dialogs/dialogstyle.h"

CProgressDlg::CProgressDlg()
{
    setWindowTitle(QStringLiteral("Simulation Running"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    const CDialogUnits units(font());
    setFixedSize(units.Rect(0, 0, 191, 62).size());
    units.Place(StaticText(QStringLiteral("Running turn"), this), 28, 17, 44, 12);
    battle_ = StaticText(QStringLiteral("0"), this);
    battle_->setObjectName(QStringLiteral("1021"));
    units.Place(battle_, 80, 17, 30, 7);
    units.Place(StaticText(QStringLiteral("of"), this), 116, 17, 8, 7);
    battles_ = StaticText(QStringLiteral("0"), this);
    battles_->setObjectName(QStringLiteral("1022"));
    units.Place(battles_, 133, 17, 30, 7);
    stop_ = new QPushButton(QStringLiteral("Stop"), this);
    stop_->setObjectName(QStringLiteral("1032"));
    units.Place(stop_, 70, 39, 50, 14);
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
    battle_->setText(QString::number(battleNumber_));
    shown_.restart();
}

void CProgressDlg::SetBattles(int battles)
{
    battles_->setText(QString::number(battles));
}
