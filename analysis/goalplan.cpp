/*
 * Chooses the next index to fight from the outcomes recorded so far, and reads the answer out of
 * the same map. Next keeps no position of its own: it works out its choice afresh on each call, so
 * the caller must Record the index it was given before asking again, or it gets the same one. Once
 * the range is known, NextInRange fills a grid and then narrows in on the single turn that
 * SureTurns finds; Finding reports that turn.
 */
#include "analysis/goalplan.h"

#include <algorithm>

namespace {

constexpr int kGridSegments = 8;

bool Sure(GoalOutcome outcome)
{
    return outcome != GoalOutcome::Unsure;
}

} // namespace

// A start of 0 would stay 0 when doubled and Next would never leave its loop, so it is raised to
// at least 1.
CGoalPlan::CGoalPlan(bool doubling, std::int64_t start, std::int64_t most)
    : doubling_(doubling), start_(std::clamp<std::int64_t>(start, 1, std::max<std::int64_t>(most, 1))),
      most_(std::max<std::int64_t>(most, 0))
{
}

CGoalPlan CGoalPlan::Range(std::int64_t last)
{
    return CGoalPlan(false, 1, last);
}

CGoalPlan CGoalPlan::Doubling(std::int64_t start, std::int64_t most)
{
    return CGoalPlan(true, start, most);
}

std::optional<std::int64_t> CGoalPlan::Next() const
{
    if (!doubling_ || most_ == 0)
        return NextInRange(most_);
    if (outcomes_.count(0) == 0)
        return 0;
    const GoalOutcome first = outcomes_.at(0);
    for (std::int64_t index = start_;; index = std::min(index * 2, most_)) {
        const auto found = outcomes_.find(index);
        if (found == outcomes_.end())
            return index;
        // With start 5 and most 100, not met at 0 and 5 and met at 10 fix the range as 0 to 10. An
        // unsure 0 ends the doubling at start.
        if (found->second != first || !Sure(first) || index == most_)
            return NextInRange(index);
    }
}

int CGoalPlan::SureTurns(std::optional<std::int64_t>& a, std::optional<std::int64_t>& b) const
{
    int turns = 0;
    std::optional<GoalOutcome> previous;
    for (const auto& [index, outcome] : outcomes_) {
        if (!Sure(outcome))
            continue;
        if (previous && *previous != outcome && ++turns == 1)
            b = index;
        if (turns == 0)
            a = index;
        previous = outcome;
    }
    return turns;
}

std::optional<std::int64_t> CGoalPlan::NextInRange(std::int64_t last) const
{
    for (int k = 0; k <= kGridSegments; ++k) {
        // A last below 8 repeats indices (3 gives 0, 0, 0, 1, 1, 1, 2, 2, 3); the repeats are
        // passed over as already recorded.
        const std::int64_t index = last * k / kGridSegments;
        if (outcomes_.count(index) == 0)
            return index;
    }
    std::optional<std::int64_t> a, b;
    if (SureTurns(a, b) != 1)
        return std::nullopt;
    const GoalOutcome below = outcomes_.at(*a);
    const GoalOutcome above = outcomes_.at(*b);
    // The first value past a that is not like a, and the last before b not like b.
    std::int64_t afterA = *b;
    std::int64_t beforeB = *a;
    for (const auto& [index, outcome] : outcomes_) {
        if (index > *a && index < afterA && outcome != below)
            afterA = index;
        if (index < *b && index > beforeB && outcome != above)
            beforeB = index;
    }
    // With 10 not met, 15 unsure and 20 met, both inner ends are 15 and 12 comes next. Once 14 is
    // not met either, the upper gap is halved, at 17.
    if (afterA - *a > 1)
        return *a + (afterA - *a) / 2;
    if (*b - beforeB > 1)
        return beforeB + (*b - beforeB) / 2;
    return std::nullopt;
}

CGoalFinding CGoalPlan::Finding() const
{
    CGoalFinding finding;
    std::optional<std::int64_t> a, b;
    const int turns = SureTurns(a, b);
    if (turns > 1) {
        finding.kind = GoalAnswerKind::SeveralStretches;
        return finding;
    }
    if (turns == 1) {
        finding.holdsAbove = outcomes_.at(*b) == GoalOutcome::Met;
        finding.met = finding.holdsAbove ? *b : *a;
        finding.notMet = finding.holdsAbove ? *a : *b;
        // Neighbours such as 14 and 15 leave nothing between them; a wider gap holds values that
        // are unsure or not fought.
        finding.kind = *b - *a == 1 ? GoalAnswerKind::Boundary : GoalAnswerKind::Unclear;
        return finding;
    }
    std::optional<std::int64_t> unsure;
    bool met = false;
    for (const auto& [index, outcome] : outcomes_) {
        if (!Sure(outcome) && !unsure)
            unsure = index;
        met = met || outcome == GoalOutcome::Met;
    }
    finding.kind = unsure ? GoalAnswerKind::Unclear
                   : met  ? GoalAnswerKind::AlwaysMet
                          : GoalAnswerKind::NeverMet;
    finding.met = finding.notMet = unsure.value_or(0);
    return finding;
}
