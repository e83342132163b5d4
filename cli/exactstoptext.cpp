/*
 * Words the reason an exact computation stopped as a clause for a larger message. The limits come
 * from the budget passed in, so it must be the one the computation ran with.
 */
#include "cli/exactstoptext.h"

#include "base/format.h"

std::string ExactStopText(const CBattle& battle, ExactStop stop, const CExactBudget& budget)
{
    switch (stop) {
    case ExactStop::None:
        return "the odds are complete";
    case ExactStop::TooManyShips:
        return "the battle has more than " + std::to_string(kExactMostShips) + " ships";
    case ExactStop::Estimate: {
        // The estimate is worked out again from the battle and shown with two significant digits:
        // 12345678 reads 1.2e+07.
        return "the battle could need up to " + Format("%.2g", EstimateExactStates(battle)) +
               " states at once, far more than " + std::to_string(budget.states);
    }
    case ExactStop::States:
        return "the battle needs more than " + std::to_string(budget.states) + " states at once";
    case ExactStop::Memory:
        // Shifting by 20 bits turns bytes into whole MiB, rounding down: 1610612736 gives 1536.
        return "the battle needs more than " + std::to_string(budget.memoryBytes >> 20) + " MiB of memory";
    case ExactStop::SystemMemory:
        return "the system ran out of memory";
    case ExactStop::Work:
        return "the battle needs more than " + std::to_string(budget.work) + " steps";
    case ExactStop::Rounds:
        return "the battle is still undecided after " + std::to_string(budget.rounds) + " rounds";
    case ExactStop::Cancelled:
        return "the computation was stopped";
    }
    return {};
}
