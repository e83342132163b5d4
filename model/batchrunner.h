#pragma once

#include <atomic>
#include <chrono>
#include <functional>

class CBattle;

// Fights a batch of battles of one battle, one after the other, each adding to the
// statistics. The batch can be fought whole or in slices of time, so that a window
// stays responsive between slices; a stop asked for from any thread takes effect
// before the next battle.
class CBatchRunner {
public:
    // Called after every battle with the number of battles fought so far in the batch.
    using Progress = std::function<void(int fought)>;

    CBatchRunner(CBattle& battle, int battles);

    // Fights the battles that remain, unless stopped.
    void Run(const Progress& progress = {});
    // Fights at least one battle if any remains, then more until the slice has passed;
    // the number fought in this call.
    int RunFor(std::chrono::steady_clock::duration slice, const Progress& progress = {});

    void Stop() { stopped_.store(true, std::memory_order_relaxed); }

    int Battles() const { return battles_; }
    int Fought() const { return fought_; }
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }
    // Every battle fought, or stopped.
    bool Finished() const { return fought_ >= battles_ || Stopped(); }

private:
    CBattle& battle_;
    int battles_;
    int fought_ = 0;
    std::atomic<bool> stopped_{false};
};
