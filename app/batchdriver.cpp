#include "app/batchdriver.h"

#include <QWidget>
#include <chrono>
#include <new>

#include "analysis/sweep.h"
#include "analysis/untilprecise.h"
#include "app/guardedapplication.h"
#include "app/progressdlg.h"
#include "runs/batchrunner.h"

namespace {

// The window's thread only adds what workers fight: a battle of millions of ships lasts
// seconds to hours, and the window answers, and Stop ends it, all the while.
constexpr CBatchRunner::FightOn kFightOn = CBatchRunner::FightOn::Workers;

} // namespace

// What a batch fights: the battles of one battle, or of a sweep.
class CBatchDriver::Job {
public:
    virtual ~Job() = default;
    virtual int RunFor(std::chrono::steady_clock::duration slice,
                       const std::function<void(int)>& progress) = 0;
    virtual void Stop() = 0;
    virtual int Battles() const = 0;
    virtual int Fought() const = 0;
    virtual bool Finished() const = 0;
    // Tells whoever started the batch that it is over.
    virtual void Ended() = 0;
};

template <class Runner> class CBatchDriver::RunnerJob : public Job {
public:
    RunnerJob(std::unique_ptr<Runner> runner, std::function<void(const Runner&)> ended)
        : runner_(std::move(runner)), ended_(std::move(ended))
    {
    }
    int RunFor(std::chrono::steady_clock::duration slice, const std::function<void(int)>& progress) override
    {
        return runner_->RunFor(slice, [&progress](auto fought) { progress(static_cast<int>(fought)); });
    }
    void Stop() override { runner_->Stop(); }
    int Battles() const override { return static_cast<int>(runner_->Battles()); }
    int Fought() const override { return static_cast<int>(runner_->Fought()); }
    bool Finished() const override { return runner_->Finished(); }
    void Ended() override
    {
        if (ended_)
            ended_(*runner_);
    }

private:
    std::unique_ptr<Runner> runner_;
    std::function<void(const Runner&)> ended_;
};

namespace {

constexpr std::chrono::milliseconds kPaceInterval{100};

} // namespace

CBatchDriver::CBatchDriver(std::function<QWidget*()> mainWindow) : mainWindow_(std::move(mainWindow))
{
    paceTimer_.setInterval(kPaceInterval);
    connect(&paceTimer_, &QTimer::timeout, this, &CBatchDriver::ShowPaceInBox);
}

CBatchDriver::~CBatchDriver() = default;

void CBatchDriver::SetAllCores(bool allCores)
{
    if (allCores == allCores_)
        return;
    allCores_ = allCores;
    emit allCoresChanged(allCores);
}

void CBatchDriver::Start(int count, CBattle& battle, std::function<void()> ended)
{
    auto runner =
        std::make_unique<CBatchRunner>(battle, count, Draws(), kFightOn, ShowPace(), SliceWhenReady());
    StartJob(std::make_unique<RunnerJob<CBatchRunner>>(std::move(runner),
                                                       [ended = std::move(ended)](const CBatchRunner&) {
                                                           if (ended)
                                                               ended();
                                                       }),
             battle);
}

std::optional<CSeededDraws> CBatchDriver::Draws() const
{
    return allCores_ ? std::optional<CSeededDraws>(CSeededDraws{kSeed, 0}) : std::nullopt;
}

CSeededDraws CBatchDriver::SweepDraws() const
{
    return CSeededDraws{kSeed, allCores_ ? 0 : 1};
}

void CBatchDriver::StartSweep(const CBattle& battle, CSweep sweep, int battlesPerValue,
                              std::function<void(const CSweepRunner&)> ended)
{
    auto runner = std::make_unique<CSweepRunner>(battle, std::move(sweep), battlesPerValue, SweepDraws(),
                                                 kFightOn, SliceWhenReady());
    StartJob(std::make_unique<RunnerJob<CSweepRunner>>(std::move(runner), std::move(ended)), battle);
}

void CBatchDriver::StartUntil(double width, int cap, CBattle& battle,
                              std::function<void(const CUntilPreciseRunner&)> ended)
{
    auto runner = std::make_unique<CUntilPreciseRunner>(battle, width, cap, Draws(), kFightOn, ShowPace(),
                                                        SliceWhenReady());
    StartJob(std::make_unique<RunnerJob<CUntilPreciseRunner>>(std::move(runner), std::move(ended)), battle);
}

void CBatchDriver::StartFind(const CBattle& battle, const CGoal& goal, CGoalSearchSettings settings,
                             std::function<void(const CGoalSearch&)> ended)
{
    // Common random numbers need seeded battles, on one core unless batches use every one.
    settings.draws = CSeededDraws{kSeed, allCores_ ? 0 : 1};
    settings.fightOn = kFightOn;
    settings.ready = SliceWhenReady();
    auto search = std::make_unique<CGoalSearch>(battle, goal, std::move(settings));
    StartJob(std::make_unique<RunnerJob<CGoalSearch>>(std::move(search), std::move(ended)), battle);
}

void CBatchDriver::StartJob(std::unique_ptr<Job> job, const CBattle& battle)
{
    job_ = std::move(job);
    battle_ = &battle;
    QueueSlice();
}

CBatchRunner::Ready CBatchDriver::SliceWhenReady()
{
    return [this] { QueueSlice(); };
}

void CBatchDriver::QueueSlice()
{
    if (!sliceQueued_.exchange(true))
        QMetaObject::invokeMethod(this, &CBatchDriver::RunSlice, Qt::QueuedConnection);
}

CBattlePace* CBatchDriver::ShowPace()
{
    pace_.round.store(0, std::memory_order_relaxed);
    pace_.shots.store(0, std::memory_order_relaxed);
    paced_ = true;
    return &pace_;
}

void CBatchDriver::ShowPaceInBox()
{
    if (progress_ != nullptr && paced_)
        progress_->SetPace(pace_.round.load(std::memory_order_relaxed),
                           pace_.shots.load(std::memory_order_relaxed));
}

void CBatchDriver::EndPace()
{
    paced_ = false;
}

void CBatchDriver::Stop()
{
    if (job_ != nullptr)
        job_->Stop();
    // The next slice ends the batch.
    QueueSlice();
}

void CBatchDriver::Forget(const CBattle& battle)
{
    if (&battle != battle_)
        return;
    // Cannot happen while the windows are disabled; never leave the driver a dead model.
    job_.reset();
    battle_ = nullptr;
    EndPace();
}

bool CBatchDriver::Active() const
{
    return BattlesRemaining() > 0 || progress_ != nullptr;
}

int CBatchDriver::BattlesRemaining() const
{
    return job_ != nullptr && !job_->Finished() ? job_->Battles() - job_->Fought() : 0;
}

void CBatchDriver::RunSlice()
{
    sliceQueued_ = false;
    if (BattlesRemaining() > 0) {
        if (progress_ == nullptr)
            ShowProgress();
        const int planned = job_->Battles();
        try {
            job_->RunFor(kSlice, [this](int fought) {
                const int battles = job_->Battles();
                progress_->SetBattle(fought, fought == 1 || fought == battles);
                emit battleFought(fought, battles);
            });
        } catch (const std::bad_alloc&) {
            // The battles fought so far stay; the window is given back before the message.
            const int fought = job_->Fought();
            job_->Stop();
            EndBatch();
            ShowOutOfMemory(tr("There is not enough memory to fight more battles: the batch stopped after "
                               "%n battle(s), which count in the statistics.",
                               nullptr, fought));
            return;
        }
        // A goal search learns its battles as it goes.
        if (job_->Battles() != planned)
            progress_->SetBattles(job_->Battles());
        ShowPaceInBox();
        // The batch ends with its last battle: another slice would first paint the box
        // that it then hides, while the window waits for its figures. While battles
        // remain, the runner signals when to go on.
        if (BattlesRemaining() > 0)
            return;
    }
    if (progress_ != nullptr)
        EndBatch();
}

void CBatchDriver::ShowProgress()
{
    QWidget* window = mainWindow_();
    focus_ = window->focusWidget();
    window->setEnabled(false);
    if (box_ == nullptr) {
        box_ = std::make_unique<CProgressDlg>();
        connect(box_.get(), &CProgressDlg::stopClicked, this, &CBatchDriver::Stop);
    }
    progress_ = box_.get();
    progress_->ShowOver(window, job_->Battles());
    progress_->repaint();
    paceTimer_.start();
}

void CBatchDriver::EndBatch()
{
    QWidget* window = mainWindow_();
    window->setEnabled(true);
    if (focus_ != nullptr)
        focus_->setFocus(Qt::OtherFocusReason);
    focus_ = nullptr;
    progress_->hide();
    progress_ = nullptr;
    paceTimer_.stop();
    // The box had the keyboard; it goes back to the window the box was shown over.
    window->activateWindow();
    const std::unique_ptr<Job> job = std::move(job_);
    battle_ = nullptr;
    EndPace();
    if (job != nullptr)
        job->Ended();
    emit batchEnded();
}
