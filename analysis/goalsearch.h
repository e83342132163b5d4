#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/goalplan.h"
#include "analysis/sweep.h"
#include "battle/battle.h"
#include "runs/batchrunner.h"

// Goal search: the value of one field of one group at which a goal starts (or stops)
// holding, such as the fewest Fighters with which Zorg survives 95 % of the battles.
// Every value is fought as a seeded batch from the same seed (common random numbers:
// battle k of every value draws the same stream, so neighbouring values differ by the
// field alone), in rounds of doubling size until the 95 % interval of the goal's figure
// lies on one side of the threshold or the cap is reached.

enum class GoalKind {
    Survives,  // the race keeps at least one ship in at least the share of battles
    Destroyed, // the race keeps no ship in at least the share of battles
    Keeps,     // the group's average ships left is at least the number
};

struct CGoal {
    GoalKind kind = GoalKind::Survives;
    int race = 0;         // index in the race table
    int group = 0;        // index within the race, for Keeps
    double threshold = 0; // a proportion from 0 to 1, or ships for Keeps
};

// "survives", "destroyed" or "keeps".
const char* GoalKindName(GoalKind kind);

struct CGoalValue {
    double value = 0;
    std::int64_t battles = 0;
    double estimate = 0;      // the goal's figure: a proportion, or average ships
    double low = 0, high = 0; // its 95 % interval
    GoalOutcome outcome = GoalOutcome::Unsure;
    CSweepPoint point; // every race's and group's figures at the value
};

// "met", "not met" or "unsure".
const char* GoalOutcomeName(GoalOutcome outcome);

// What the search found: the plan's finding in values of the field.
struct CGoalAnswer {
    GoalAnswerKind kind = GoalAnswerKind::Stopped;
    bool holdsAbove = true;
    double met = 0, notMet = 0;
    double from = 0, to = 0; // the values tried, lowest and highest
};

// "boundary", "unclear", "always met", "never met", "several stretches" or "stopped".
const char* GoalAnswerKindName(GoalAnswerKind kind);

// The most values a range of a search may hold: more would take no more battles, but
// counting them would overflow.
inline constexpr double kMostGoalValues = 1e9;

// None when a search may run over from..to by step, otherwise why not: an end outside
// the field's range (as for a sweep), `from` above `to`, a step not above 0 (or not a
// whole number for ships), more than kMostGoalValues values.
std::optional<CRangeRefusal> GoalRangeRefused(SweepField field, double from, double to, double step);

struct CGoalSearchSettings {
    CSweep target;                  // race, group and field; the values are not used
    std::optional<double> from, to; // the range; none: from 0 up to a bound found by doubling
    double step = 1;                // ships 1; technology 0.01 unless given
    int cap = 1000000;              // most battles for one value
    CSeededDraws draws;             // the seed of every value, and the threads
    CBatchRunner::FightOn fightOn = CBatchRunner::FightOn::CallingThread;
    CBatchRunner::Ready ready; // of every round's batch
};

// Fights the search whole or in slices of time, like CBatchRunner; Stop takes effect
// before the next battle.
class CGoalSearch {
public:
    using Progress = std::function<void(std::int64_t fought)>;

    // The base is copied at once.
    CGoalSearch(const CBattle& base, CGoal goal, CGoalSearchSettings settings);
    ~CGoalSearch();

    void Run(const Progress& progress = {});
    int RunFor(std::chrono::steady_clock::duration slice, const Progress& progress = {});
    void Stop();

    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }
    bool Finished() const { return Stopped() || done_; }
    std::int64_t Fought() const { return fought_; }
    // Battles fought and, while the search goes on, those that remain of the round being
    // fought (at least one).
    std::int64_t Battles() const;

    const CGoal& Goal() const { return goal_; }
    const CGoalSearchSettings& Settings() const { return settings_; }
    // Every value fought to its end, in ascending order.
    std::vector<CGoalValue> Values() const;
    CGoalAnswer Answer() const;

private:
    double ValueAt(std::int64_t index) const;
    void StartValue(std::int64_t index);
    // Judges the current value after a round: more battles, or its end.
    void EndRound();
    template <class Fight> int FightRound(const Progress& progress, Fight fight);

    CBattle base_;
    CGoal goal_;
    CGoalSearchSettings settings_;
    CGoalPlan plan_;
    std::map<std::int64_t, CGoalValue> values_; // by index
    std::optional<std::int64_t> current_;
    CBattle battle_;
    std::unique_ptr<CBatchRunner> runner_;
    std::int64_t fought_ = 0;
    bool done_ = false;
    std::atomic<bool> stopped_{false};
};

// The figure of the goal at the battles fought on a battle, its interval and how it
// stands to the threshold. The battle must have fought at least one battle.
CGoalValue JudgeGoal(const CBattle& battle, const CGoal& goal, double value);
