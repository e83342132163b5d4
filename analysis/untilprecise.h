#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "runs/batchrunner.h"

class CBattle;
struct CBattlePace;

// Whether the battles fought tell the odds to a precision: every race's 95 % survival
// interval at most ± width (a proportion: 0.005 for half a percentage point) and every
// group's standard error of its average ships left at most width times its ships.
bool PreciseTo(const CBattle& battle, double width);

// Fights a battle until PreciseTo holds, or the cap of battles is reached, in rounds
// that add a quarter of the battles fought (a thousand at least), so that the batch
// overshoots the battles needed by little. Whole or in slices, like CBatchRunner.
class CUntilPreciseRunner {
public:
    using Progress = CBatchRunner::Progress;

    // Its battles publish how far they have come to the pace, when given.
    CUntilPreciseRunner(CBattle& battle, double width, int cap, const std::optional<CSeededDraws>& draws,
                        CBatchRunner::FightOn fightOn = CBatchRunner::FightOn::CallingThread,
                        CBattlePace* pace = nullptr, CBatchRunner::Ready ready = {});
    ~CUntilPreciseRunner();

    void Run(const Progress& progress = {});
    int RunFor(std::chrono::steady_clock::duration slice, const Progress& progress = {});
    void Stop();

    int Battles() const { return cap_; } // at most
    int Fought() const { return fought_ + (round_ != nullptr ? round_->Fought() : 0); }
    bool Stopped() const { return stopped_; }
    bool Precise() const { return precise_; }
    bool Finished() const { return stopped_ || precise_ || fought_ >= cap_; }

private:
    void NextRound();

    CBattle& battle_;
    double width_;
    int cap_;
    std::optional<CSeededDraws> draws_;
    CBatchRunner::FightOn fightOn_;
    CBattlePace* pace_;
    CBatchRunner::Ready ready_; // of every round
    std::unique_ptr<CBatchRunner> round_;
    int fought_ = 0; // before the round
    bool precise_ = false;
    bool stopped_ = false;
};
