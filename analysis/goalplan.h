#pragma once

#include <cstdint>
#include <map>
#include <optional>

// Which values a goal search fights and what their outcomes say, apart from the
// battles: the values are numbered 0, 1, 2 ... from the start of the range by its step.

// How a value stands to the goal after its battles.
enum class GoalOutcome {
    Met,    // the whole interval is at or above the threshold
    NotMet, // the whole interval is below it
    Unsure, // the interval holds the threshold: more battles would tell
};

enum class GoalAnswerKind {
    Boundary,         // the goal holds on one side of a value and not on the next
    Unclear,          // values between the two sides stayed unsure
    AlwaysMet,        // every value tried meets the goal
    NeverMet,         // no value tried meets it
    SeveralStretches, // it holds on more than one stretch of the range
    Stopped,          // the search was stopped before it ended
};

struct CGoalFinding {
    GoalAnswerKind kind = GoalAnswerKind::Stopped;
    // Boundary and Unclear: the goal holds from met upwards (holdsAbove) or downwards;
    // notMet is the nearest value tried on the other side. For an Unclear without sure
    // values on both sides, both are the first unsure value.
    bool holdsAbove = true;
    std::int64_t met = 0, notMet = 0;
};

// The values are fought in this order: the ends and evenly spread values of the range
// first, so that a goal that holds on more than one stretch shows before the plan
// narrows in; then halves of the gap between the last value on one side of the turn and
// the first on the other, from both sides when values between are unsure. Without a
// range, 0 and then a bound that doubles from start until the outcome differs from 0's
// (at most `most`) make the range.
class CGoalPlan {
public:
    static CGoalPlan Range(std::int64_t last);
    static CGoalPlan Doubling(std::int64_t start, std::int64_t most);

    void Record(std::int64_t index, GoalOutcome outcome) { outcomes_[index] = outcome; }
    // The value to fight next; none when the plan is done.
    std::optional<std::int64_t> Next() const;
    // What the outcomes recorded say.
    CGoalFinding Finding() const;

private:
    CGoalPlan(bool doubling, std::int64_t start, std::int64_t most);
    std::optional<std::int64_t> NextInRange(std::int64_t last) const;
    // How often the sure outcomes turn in ascending order of values; a is the last sure
    // value before the first turn and b the first after it.
    int SureTurns(std::optional<std::int64_t>& a, std::optional<std::int64_t>& b) const;

    bool doubling_;
    std::int64_t start_;
    std::int64_t most_; // the last value of a range
    std::map<std::int64_t, GoalOutcome> outcomes_;
};
