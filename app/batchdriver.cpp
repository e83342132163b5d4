#include "app/batchdriver.h"

#include <QWidget>
#include <chrono>

#include "app/progressdlg.h"
#include "model/batchrunner.h"

CBatchDriver::CBatchDriver(std::function<QWidget*()> mainWindow) : mainWindow_(std::move(mainWindow))
{
    // Zero interval: a tick whenever no event is waiting.
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (!OnIdle())
            idleTimer_.stop();
    });
}

CBatchDriver::~CBatchDriver() = default;

void CBatchDriver::Start(int count, CBattle& battle, std::function<void()> ended)
{
    runner_ = std::make_unique<CBatchRunner>(battle, count);
    battle_ = &battle;
    ended_ = std::move(ended);
    idleTimer_.start();
}

void CBatchDriver::Stop()
{
    if (runner_ != nullptr)
        runner_->Stop();
}

void CBatchDriver::Forget(const CBattle& battle)
{
    if (&battle != battle_)
        return;
    // Cannot happen while the windows are disabled; never leave the driver a dead model.
    runner_.reset();
    battle_ = nullptr;
    ended_ = nullptr;
}

bool CBatchDriver::Active() const
{
    return BattlesRemaining() > 0 || progress_ != nullptr;
}

int CBatchDriver::BattlesRemaining() const
{
    return runner_ != nullptr && !runner_->Finished() ? runner_->Battles() - runner_->Fought() : 0;
}

bool CBatchDriver::OnIdle()
{
    if (BattlesRemaining() > 0) {
        if (progress_ == nullptr)
            ShowProgress();
        // One battle a tick: events are handled between any two battles.
        runner_->RunFor(std::chrono::steady_clock::duration::zero(), [this](int fought) {
            const int battles = runner_->Battles();
            progress_->SetBattle(fought, fought == 1 || fought == battles);
            emit battleFought(fought, battles);
        });
        return true;
    }
    if (progress_ != nullptr)
        EndBatch();
    return false;
}

void CBatchDriver::ShowProgress()
{
    QWidget* window = mainWindow_();
    window->setEnabled(false);
    progress_ = std::make_unique<CProgressDlg>();
    connect(progress_.get(), &CProgressDlg::stopClicked, this, &CBatchDriver::Stop);
    progress_->ShowOver(window);
    progress_->SetBattles(runner_->Battles());
    progress_->repaint();
}

void CBatchDriver::EndBatch()
{
    mainWindow_()->setEnabled(true);
    progress_.reset();
    runner_.reset();
    battle_ = nullptr;
    const std::function<void()> ended = std::move(ended_);
    ended_ = nullptr;
    if (ended)
        ended();
    emit batchEnded();
}
