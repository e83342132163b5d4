/*
 * Shows how far a running batch is: a count over a bar, the time left, and the place reached in a
 * long battle. ShowOver resets the counters and clocks and puts the box on the screen; SetBattle,
 * SetBattles and SetPace then feed it, and ShowBattle redraws from the stored numbers. Separate
 * clocks time the last redraw, the batch and the current battle. Nothing here ends the batch or
 * hides the box; a stop is only signalled.
 */
#include "app/progressdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "dialogs/dialogstyle.h"

CProgressDlg::CProgressDlg()
{
    setObjectName(QStringLiteral("progress"));
    setWindowTitle(tr("Simulation Running"));
    setFont(DialogFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel;
    text_->setObjectName(QStringLiteral("battleText"));
    text_->setAlignment(Qt::AlignCenter);
    layout->addWidget(text_);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("bar"));
    bar_->setAccessibleName(tr("Battles fought"));
    bar_->setRange(0, 1);
    bar_->setValue(0);
    // As wide as forty letters, so that the bar moves in steps a person sees.
    bar_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    layout->addWidget(bar_);
    timeLeft_ = new QLabel;
    timeLeft_->setObjectName(QStringLiteral("timeLeft"));
    timeLeft_->setAlignment(Qt::AlignCenter);
    layout->addWidget(timeLeft_);
    pace_ = new QLabel;
    pace_->setObjectName(QStringLiteral("pace"));
    pace_->setAlignment(Qt::AlignCenter);
    pace_->hide();
    layout->addWidget(pace_);
    auto* buttons = new QHBoxLayout;
    stop_ = new QPushButton(tr("&Stop"));
    stop_->setObjectName(QStringLiteral("stop"));
    buttons->addStretch();
    buttons->addWidget(stop_);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The box follows its layout's size, so it grows when the pace line appears and shrinks when
    // it is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ShowBattle();
    connect(stop_, &QPushButton::clicked, this, [this] {
        ShowBattle();
        emit stopClicked();
    });
}

void CProgressDlg::reject()
{
    // Goes through the button, so that Escape takes the same path as a click: the count is
    // refreshed, then stopClicked is emitted.
    stop_->click();
}

void CProgressDlg::ShowOver(QWidget* window, int battles)
{
    battleNumber_ = 0;
    battles_ = battles;
    pace_->hide();
    started_.start();
    battleStarted_.start();
    ShowBattle();
    adjustSize();
    const QRect frame = window->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
    // Makes the native window before show(), for without it windowHandle() could be null and the
    // transient parent would not be set.
    create();
    if (QWindow* handle = windowHandle(); handle != nullptr && window->windowHandle() != nullptr)
        handle->setTransientParent(window->windowHandle());
    show();
}

void CProgressDlg::SetBattle(int battle, bool showNow)
{
    if (battle != battleNumber_) {
        battleStarted_.restart();
        pace_->hide();
    }
    // Kept even when nothing is redrawn, so that Stop, which calls ShowBattle, shows the latest
    // count.
    battleNumber_ = battle;
    if (showNow || !shown_.isValid() || shown_.elapsed() >= kFrameMs)
        ShowBattle();
}

void CProgressDlg::SetBattles(int battles)
{
    battles_ = battles;
    ShowBattle();
}

void CProgressDlg::SetPace(long round, long shots)
{
    constexpr qint64 kLongBattleMs = 1000;
    // battleNumber_ counts the battles done: with 4 of 10 done the fifth is being fought, and with
    // 10 of 10 there is none to report on.
    if (!battleStarted_.isValid() || battleStarted_.elapsed() < kLongBattleMs || battleNumber_ >= battles_)
        return;
    pace_->setText(tr("Battle %1 at round %2, shot %3").arg(battleNumber_ + 1).arg(round).arg(shots));
    pace_->show();
}

QString CProgressDlg::TimeLeftText(qint64 elapsedMs, int done, int total)
{
    if (elapsedMs < 1000 || done <= 0 || done >= total)
        return {};
    // The time per battle done, times the battles left: 3000 ms for 20 of 100 gives 3.0 * 80 / 20
    // = 12 s.
    const double seconds = static_cast<double>(elapsedMs) / 1000.0 * (total - done) / done;
    if (seconds < 60)
        return tr("about %n s", nullptr, std::max(1, static_cast<int>(seconds + 0.5)));
    if (seconds < 3600)
        return tr("about %n min", nullptr, static_cast<int>(seconds / 60 + 0.5));
    return tr("about %1 h %2 min")
        .arg(static_cast<int>(seconds / 3600))
        .arg(static_cast<int>(seconds / 60) % 60);
}

void CProgressDlg::ShowBattle()
{
    text_->setText(tr("Battle %1 of %2").arg(battleNumber_).arg(battles_));
    // A progress bar repaints itself at once when its value moves a pixel; the box is
    // painted with the rest of the window instead, at the event loop's next pass, which
    // comes within a slice, and the last number of a batch is not painted at all, for
    // the slice that sets it hides the box.
    bar_->setUpdatesEnabled(false);
    // A range of 0 to 0 would turn the bar into a busy indicator, so the end is at least 1.
    bar_->setRange(0, std::max(1, battles_));
    bar_->setValue(std::min(battleNumber_, std::max(1, battles_)));
    bar_->setUpdatesEnabled(true);
    const QString left = TimeLeftText(started_.isValid() ? started_.elapsed() : 0, battleNumber_, battles_);
    timeLeft_->setText(left.isEmpty() ? tr("Time left: estimating") : tr("Time left: %1").arg(left));
    shown_.restart();
}
