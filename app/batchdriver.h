#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class CBattle;
class CProgressDlg;
class CSweepRunner;
class QWidget;

// Fights a batch of battles in the idle time of the event loop, behind the progress
// box, with the main window disabled. A batch is pending from Start to the first
// tick, running while battles remain, and ending from the last battle (or Stop) to
// the next tick, which enables the main window, closes the box and reports the end.
// A sweep is a batch too: the battles of all its values, behind the same box.
class CBatchDriver : public QObject {
    Q_OBJECT
public:
    // The window that is disabled while a batch runs and above which the box is shown.
    explicit CBatchDriver(std::function<QWidget*()> mainWindow);
    ~CBatchDriver() override;

    // Starts a batch of count battles of the battle; ended runs when it is over.
    void Start(int count, CBattle& battle, std::function<void()> ended);
    // Starts a sweep of the battle (the sweep fights copies of it); ended gets the sweep
    // when it is over, finished or stopped. The sweep has at most INT_MAX battles.
    void StartSweep(std::unique_ptr<CSweepRunner> sweep, const CBattle& battle,
                    std::function<void(const CSweepRunner&)> ended);
    void Stop();
    // Drops a pending or running batch whose battle goes away, without calling back.
    void Forget(const CBattle& battle);

    bool Active() const;
    int BattlesRemaining() const;
    CProgressDlg* ProgressDialog() const { return progress_.get(); }

signals:
    // After each battle of a batch: its number and the size of the batch.
    void battleFought(int battle, int battles);
    void batchEnded();

private:
    // One tick of the event loop: fights a battle, or ends the batch. True while more
    // ticks are wanted.
    bool OnIdle();
    void ShowProgress();
    void EndBatch();

    class Job;
    template <class Runner> class RunnerJob;
    void StartJob(std::unique_ptr<Job> job, const CBattle& battle);

    std::function<QWidget*()> mainWindow_;
    QTimer idleTimer_;
    std::unique_ptr<Job> job_;
    const CBattle* battle_ = nullptr;
    std::unique_ptr<CProgressDlg> progress_;
    // Where the keyboard was when the window was disabled: a disabled window forgets it,
    // and would give it back to its first pane, in whatever document that is.
    QPointer<QWidget> focus_;
};
