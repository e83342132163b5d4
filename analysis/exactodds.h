#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/oddsdistribution.h"

class CBattle;

// The exact odds of a battle: the probability of every outcome that the rules give
// when each draw is an independent value from 0 to 32767, all equally likely. The
// battle is a chain of states (the ships left of every participant and, within a
// round, the ships that have not fired yet); the probability mass is carried from
// state to state, draw rule by draw rule as a battle draws, and states that meet are
// merged. Mass too small to follow, and the mass of battles still going on when the
// rest is decided, is left out and accounted for: every probability is at most
// errorBound below the true one.

// Where the computation stops.
struct CExactBudget {
    // The most mass left out over the whole computation.
    double errorBound = 1e-9;
    // States held at once, and the memory they take.
    std::size_t states = 4'000'000;
    std::size_t memoryBytes = std::size_t{1} << 30;
    // States expanded in all (each costs its draws' outcomes): a bound on the time, a
    // few minutes at most.
    std::uint64_t work = 500'000'000;
    // Rounds of battles still undecided.
    long rounds = 1'000'000;
    // Set from another thread, it stops the computation soon after.
    const std::atomic<bool>* cancel = nullptr;
};

enum class ExactStop {
    None,         // done: the odds are complete within the error bound
    TooManyShips, // beyond one draw's reach: a choice would combine draws
    Estimate,     // the bound on its states is far beyond the budget: refused before computing
    States,
    Memory,       // more than the budget's memory
    SystemMemory, // the system gave no more memory before the budget was reached
    Work,
    Rounds,
    Cancelled,
};

struct CExactGroupOdds {
    COddsDistribution left; // ships left after the battle
    // Expected per battle.
    double shotsFired = 0;
    double kills = 0;
    double shotsTaken = 0;
    double shieldsHeld = 0;
};

struct CExactRaceOdds {
    double survival = 0;    // the probability of keeping at least one ship
    COddsDistribution kept; // ships left over all its groups
    std::vector<CExactGroupOdds> groups;
};

struct CExactOdds {
    ExactStop stop = ExactStop::None;
    double errorBound = 0;      // mass left out: every probability is at most this much low
    std::size_t peakStates = 0; // the most states held at once
    std::uint64_t work = 0;     // states expanded
    COddsDistribution lengths;  // rounds fought plus 1
    std::vector<CExactRaceOdds> races;

    bool Complete() const { return stop == ExactStop::None; }
};

// The ships of a battle beyond which its choices combine draws, out of the exact
// engine's reach.
inline constexpr std::int64_t kExactMostShips = 32768;

// The most states a battle can hold at once: a bound from its ships and who can damage
// whom, so that a caller can tell before computing whether a battle fits a budget; a
// battle whose bound is far beyond the budget's states is refused without computing.
// Large battles give infinity rather than a wrapped number.
double EstimateExactStates(const CBattle& battle);

// The odds of the battle's forces. Stops, with the reason and no odds, when the battle
// is out of reach or the budget is spent.
CExactOdds ComputeExactOdds(const CBattle& battle, const CExactBudget& budget = {});
