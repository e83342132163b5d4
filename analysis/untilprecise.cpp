/*
 * Fights battles in rounds and, after each complete round, checks the figures to decide whether
 * another is needed. RunFor passes its time slice to the current batch runner; once that round is
 * complete, its count moves into fought_, PreciseTo judges the battle again, and NextRound
 * prepares another runner unless the work is finished. Run repeats slices until then. A run that
 * is stopped or reaches its cap can end without the precision, which Precise() tells.
 */
#include "analysis/untilprecise.h"

#include <algorithm>

#include "battle/battle.h"
#include "results/figures.h"

namespace {

constexpr int kLeastRound = 1000;

} // namespace

bool PreciseTo(const CBattle& battle, double width)
{
    const CBattleFigures figures = BattleFigures(battle);
    if (figures.battles < 2)
        return false;
    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r) {
        const CInterval interval = figures.races[r].survival.interval;
        // The width is half of the interval allowed: at 0.005, survival from 0.412 to 0.420
        // passes, as 0.008 is within 0.010.
        if (interval.high - interval.low > 2 * width)
            return false;
        for (int g = 0; g < table.races[r]->groupCount; ++g) {
            const int ships = table.races[r]->groups[g]->ships;
            // The limit grows with the group: at width 0.005, 200 ships allow a standard error of
            // 1 ship.
            const CDistribution& left = figures.races[r].groups[g].shipsLeft;
            if (ships > 0 && left.HasStandardError() && left.StandardError() > width * ships)
                return false;
        }
    }
    return true;
}

CUntilPreciseRunner::CUntilPreciseRunner(CBattle& battle, double width, int cap,
                                         const std::optional<CSeededDraws>& draws,
                                         CBatchRunner::FightOn fightOn, CBattlePace* pace,
                                         CBatchRunner::Ready ready)
    : battle_(battle), width_(width), cap_(cap), draws_(draws), fightOn_(fightOn), pace_(pace),
      ready_(std::move(ready))
{
    precise_ = PreciseTo(battle_, width_);
    // Figures already precise, or a cap of 0, leave round_ null; RunFor then returns before using
    // it.
    if (!Finished())
        NextRound();
}

CUntilPreciseRunner::~CUntilPreciseRunner() = default;

void CUntilPreciseRunner::NextRound()
{
    // The minimum is taken in 64 bits, so that a large battle count is cut to the cap before the
    // cast to int.
    const auto quarter = static_cast<int>(std::min<std::int64_t>(battle_.Statistics().battleCount / 4, cap_));
    // With 6000 battles in the statistics a round is 1500; with 9500 of a cap of 10000 fought, it
    // is cut to 500.
    const int round = std::min(cap_ - fought_, std::max(kLeastRound, quarter));
    round_ = std::make_unique<CBatchRunner>(battle_, round, draws_, fightOn_, pace_, ready_);
}

void CUntilPreciseRunner::Stop()
{
    stopped_ = true;
    if (round_ != nullptr)
        round_->Stop();
}

int CUntilPreciseRunner::RunFor(std::chrono::steady_clock::duration slice, const Progress& progress)
{
    if (Finished())
        return 0;
    const int before = round_->Fought();
    const int start = fought_;
    round_->RunFor(slice, [&](int inRound) {
        if (progress)
            progress(start + inRound);
    });
    // Must be read before the round is reset below.
    const int fought = round_->Fought() - before;
    if (round_->Fought() == round_->Battles()) {
        fought_ += round_->Fought();
        round_.reset();
        precise_ = PreciseTo(battle_, width_);
        if (!Finished())
            NextRound();
    }
    return fought;
}

void CUntilPreciseRunner::Run(const Progress& progress)
{
    while (!Finished())
        RunFor(std::chrono::hours(1), progress);
}
