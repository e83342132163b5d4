#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "analysis/goalsearch.h"
#include "analysis/sweep.h"
#include "engine/battlepace.h"
#include "runs/batchrunner.h"

class CBattle;
class CProgressDlg;
class CUntilPreciseRunner;
class QWidget;

// Fights a batch of battles behind the progress box, with the main window disabled.
// Worker threads fight the battles; each time the runner signals that battles are
// ready, a slice queued on the event loop adds them, for at most a slice of time, so
// that Stop and the box wait no longer than that. Without workers the slices follow
// one another. A batch is pending from Start to the first slice and running while
// battles remain; the slice that records its last battle, or the first after Stop,
// enables the main window, closes the box and reports the end. A sweep is a batch
// too: the battles of all its values, behind the same box.
class CBatchDriver : public QObject {
    Q_OBJECT
public:
    // The window that is disabled while a batch runs and above which the box is shown.
    explicit CBatchDriver(std::function<QWidget*()> mainWindow);
    ~CBatchDriver() override;

    // Seeded batches on every core draw from this seed, as skirma-cli's do by default.
    static constexpr std::uint64_t kSeed = 1;
    static constexpr std::chrono::milliseconds kSlice{8};

    // Whether the batches started from now on run on every processor core.
    void SetAllCores(bool allCores);
    bool AllCores() const { return allCores_; }
    // The number of battles of the last batch asked for, which the next one proposes.
    void SetLastCount(int count) { lastCount_ = count; }
    int LastCount() const { return lastCount_; }

    // Starts a batch of count battles of the battle; ended runs when it is over.
    void Start(int count, CBattle& battle, std::function<void()> ended);
    // Starts a sweep of the battle (the sweep fights copies of it); ended gets the sweep
    // when it is over, finished or stopped. The sweep has at most INT_MAX battles. Its
    // battles are always seeded, so that the figures of a value depend neither on the
    // values swept before it nor on the battles fought before the sweep; on one thread
    // unless the batches run on every core.
    void StartSweep(const CBattle& battle, CSweep sweep, int battlesPerValue,
                    std::function<void(const CSweepRunner&)> ended);
    // Starts a batch of the battle that fights until its figures are precise to the width
    // (a proportion), at most cap battles.
    void StartUntil(double width, int cap, CBattle& battle,
                    std::function<void(const CUntilPreciseRunner&)> ended);
    // Starts a goal search of the battle (the search fights copies of it), seeded on one
    // core or every core; ended gets the search when it is over, finished or stopped.
    void StartFind(const CBattle& battle, const CGoal& goal, CGoalSearchSettings settings,
                   std::function<void(const CGoalSearch&)> ended);
    void Stop();
    // Drops a pending or running batch whose battle goes away, without calling back.
    void Forget(const CBattle& battle);

    bool Active() const;
    int BattlesRemaining() const;

signals:
    // After each battle of a batch: its number and the size of the batch.
    void battleFought(int battle, int battles);
    void batchEnded();
    void allCoresChanged(bool allCores);

private:
    // Queues a slice on the event loop, unless one is queued already; from any thread.
    void QueueSlice();
    // Adds the battles fought, or fights them, and ends the batch when none is left.
    void RunSlice();
    void ShowProgress();
    void EndBatch();

    class Job;
    template <class Runner> class RunnerJob;
    void StartJob(std::unique_ptr<Job> job, const CBattle& battle);
    // What the runners call when they have battles to add: a slice is queued.
    CBatchRunner::Ready SliceWhenReady();
    // Seeded draws on every core, when the batches run there.
    std::optional<CSeededDraws> Draws() const;
    CSeededDraws SweepDraws() const;
    // The box shows how far the battles of the batch have come, from the pace they
    // publish, until the batch ends.
    CBattlePace* ShowPace();
    void ShowPaceInBox();
    void EndPace();

    std::function<QWidget*()> mainWindow_;
    std::atomic<bool> sliceQueued_{false};
    // A long battle hands over nothing for seconds: the box shows its pace meanwhile.
    QTimer paceTimer_;
    std::unique_ptr<Job> job_;
    const CBattle* battle_ = nullptr;
    CBattlePace pace_;
    bool paced_ = false; // the batch's battles publish to pace_
    // The box is made once and shown for every batch: making a window for each would
    // cost a short batch on every core a tenth of its time.
    std::unique_ptr<CProgressDlg> box_;
    CProgressDlg* progress_ = nullptr; // the box while a batch shows it
    // Where the keyboard was when the window was disabled: a disabled window forgets it,
    // and would give it back to its first pane, in whatever document that is.
    QPointer<QWidget> focus_;
    bool allCores_ = false;
    int lastCount_ = 1;
};
