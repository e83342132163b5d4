/*
 * Fights battles in rounds until the figures are precise enough or the cap is reached. Each round
 * is a CBatchRunner, and PreciseTo is asked again only when a round is complete, so a run can go
 * somewhat past the point where the precision was met.
 */
#include "model/untilprecise.h"

#include <algorithm>

#include "model/battle.h"
#include "model/figures.h"

namespace {

constexpr int kLeastRound = 1000;

} // namespace

// For a width of 0.01, each race's survival interval may span 0.02 and the standard error of a
// group of 100 ships may be 1 ship.
bool PreciseTo(const CBattle& battle, double width)
{
    const CRaceTable& table = battle.raceTable;
    if (table.battleCount < 2)
        return false;
    for (const auto& race : table.races) {
        const CInterval interval = RaceSurvival(*race, table.battleCount).interval;
        if (interval.high - interval.low > 2 * width)
            return false;
        for (const auto& group : race->groups) {
            const CDistribution left = ShipsLeftDistribution(*group, table.battleCount);
            if (group->ships > 0 && left.HasStandardError() && left.StandardError() > width * group->ships)
                return false;
        }
    }
    return true;
}

CUntilPreciseRunner::CUntilPreciseRunner(CBattle& battle, double width, int cap,
                                         const std::optional<CSeededDraws>& draws)
    : battle_(battle), width_(width), cap_(cap), draws_(draws)
{
    precise_ = PreciseTo(battle_, width_);
    if (!Finished())
        NextRound();
}

CUntilPreciseRunner::~CUntilPreciseRunner() = default;

void CUntilPreciseRunner::NextRound()
{
    // A quarter of the battles so far, at least 1000, within what the cap leaves: after 12000
    // battles 3000, or 500 if only 500 remain.
    const int round = std::min(cap_ - fought_, std::max(kLeastRound, battle_.raceTable.battleCount / 4));
    round_ = std::make_unique<CBatchRunner>(battle_, round, draws_);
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
    // A round can span several calls, so this call's share is a difference.
    const int before = round_->Fought();
    const int start = fought_;
    round_->RunFor(slice, [&](int inRound) {
        if (progress)
            progress(start + inRound);
    });
    const int fought = round_->Fought() - before;
    if (round_->Fought() == round_->Battles()) {
        // Counts completed rounds only; progress adds the current round to it.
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
    // Loops because one call never goes beyond the current round.
    while (!Finished())
        RunFor(std::chrono::hours(1), progress);
}
