#pragma once

#include "engine/battlepace.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A one-line indicator on standard error while a long batch of battles runs: battles
// done of all and battles per second, and, while one battle lasts long, the round it
// is at and the shots fired in it. It appears only when standard error is a terminal
// and the batch has run for a moment, is drawn by a thread of its own so that it moves
// during a battle too, and is erased when the batch ends.
class CProgress {
public:
    explicit CProgress(int total);
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void Done(int battles) { done_.store(battles, std::memory_order_relaxed); }
    // Where the battles publish how far they have come.
    CBattlePace& Pace() { return pace_; }

private:
    void Show();

    const int total_;
    std::atomic<int> done_{0};
    CBattlePace pace_;
    std::mutex mutex_;
    std::condition_variable ending_;
    bool ended_ = false;
    std::thread thread_;
};
