/*
 * Fights the battles of a batch in one go or in time slices, with fought_ carrying the total from
 * one call to the next.
 */
#include "model/batchrunner.h"

#include "model/battle.h"

CBatchRunner::CBatchRunner(CBattle& battle, int battles) : battle_(battle), battles_(battles) {}

void CBatchRunner::Run(const Progress& progress)
{
    while (!Finished()) {
        battle_.Fight();
        ++fought_;
        if (progress)
            progress(fought_);
    }
}

int CBatchRunner::RunFor(std::chrono::steady_clock::duration slice, const Progress& progress)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + slice;
    int fought = 0;
    while (!Finished()) {
        battle_.Fight();
        ++fought_;
        ++fought;
        if (progress)
            progress(fought_);
        // Checked only after a battle, so even a zero slice fights one if any remain, and a long
        // battle can overrun the slice.
        if (Clock::now() >= end)
            break;
    }
    return fought;
}
