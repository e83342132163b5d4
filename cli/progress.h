#pragma once

#include <chrono>

// A one-line indicator on standard error while a long batch of battles runs: battles
// done of all and battles per second. It appears only when standard error is a
// terminal and the batch has run for a moment, and is erased when the batch ends.
class CProgress {
public:
    explicit CProgress(int total);
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void Done(int battles);

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    bool shown_ = false;
    int total_;
    Clock::time_point start_;
    Clock::time_point next_;
};
