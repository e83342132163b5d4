/*
 * Searches for the value of one field of one group at which a goal starts or ceases to hold, by
 * fighting batches of battles. FightRound takes an index from the plan, StartValue sets up battle_
 * and a runner for it, and EndRound judges the finished round. An unsure value gets further rounds
 * up to the cap; otherwise its outcome goes back to the plan, which then picks the next index. Run
 * and RunFor repeat this, and current_ and runner_ carry an unfinished round from one call to the
 * next. Answer turns the plan's indices back into field values.
 */
#include "analysis/goalsearch.h"

#include <algorithm>
#include <cmath>

#include "battle/battlecopy.h"
#include "results/figures.h"
#include "results/interval.h"
#include "results/statistics.h"

namespace {

// The battles of a value's first round; each further round doubles them. A few hundred
// battles settle a value far from the threshold.
constexpr int kFirstRound = 500;
// How far a search without a range looks: beyond, battles would take too long.
constexpr double kMostShips = 100000;
constexpr double kMostTechnology = 1000;

} // namespace

// The names are string literals, so a caller may keep the pointer. A value without a case gives an
// empty string, not null.
const char* GoalKindName(GoalKind kind)
{
    switch (kind) {
    case GoalKind::Survives:
        return "survives";
    case GoalKind::Destroyed:
        return "destroyed";
    case GoalKind::Keeps:
        return "keeps";
    }
    return "";
}

const char* GoalOutcomeName(GoalOutcome outcome)
{
    switch (outcome) {
    case GoalOutcome::Met:
        return "met";
    case GoalOutcome::NotMet:
        return "not met";
    case GoalOutcome::Unsure:
        return "unsure";
    }
    return "";
}

const char* GoalAnswerKindName(GoalAnswerKind kind)
{
    switch (kind) {
    case GoalAnswerKind::Boundary:
        return "boundary";
    case GoalAnswerKind::Unclear:
        return "unclear";
    case GoalAnswerKind::AlwaysMet:
        return "always met";
    case GoalAnswerKind::NeverMet:
        return "never met";
    case GoalAnswerKind::SeveralStretches:
        return "several stretches";
    case GoalAnswerKind::Stopped:
        return "stopped";
    }
    return "";
}

std::optional<CRangeRefusal> GoalRangeRefused(SweepField field, double from, double to, double step)
{
    std::vector<double> end;
    // Each bound is checked as a range of its own, from itself to itself, so that a refusal
    // concerns that bound and not the step or the order of the two.
    for (const double bound : {from, to})
        if (std::optional<CRangeRefusal> refused = SweepValues(field, bound, bound, 1, end))
            return refused;
    if (from > to)
        return CRangeRefusal{RangeFault::EndBelowStart, field, to, from};
    // This has to come before the count below, which divides by the step. The negated comparison
    // also refuses a NaN.
    if (!(step > 0 && std::isfinite(step)) || (field == SweepField::Ships && step != std::floor(step)))
        return CRangeRefusal{RangeFault::GoalStepRefused, field, step};
    // Both ends count: from 10 to 20 by 2.5 makes 4 steps and 5 values.
    if ((to - from) / step + 1 > kMostGoalValues)
        return CRangeRefusal{RangeFault::TooManyGoalValues, field, step};
    return std::nullopt;
}

CGoalValue JudgeGoal(const CBattle& battle, const CGoal& goal, double value)
{
    const CBattleFigures figures = BattleFigures(battle);
    const CRaceFigures& race = figures.races[goal.race];
    const std::int64_t battles = figures.battles;
    CGoalValue judged;
    judged.value = value;
    judged.battles = battles;
    if (goal.kind == GoalKind::Keeps) {
        const CGroupFigures& group = race.groups[goal.group];
        const CDistribution& left = group.shipsLeft;
        judged.estimate = group.average;
        // Without a standard error the group's whole number of ships serves as the half width, so
        // the interval stays wide instead of shrinking to a point that would look certain.
        const double half = left.HasStandardError()
                                ? kZ95 * left.StandardError()
                                : battle.Races().races[goal.race]->groups[goal.group]->ships;
        judged.low = judged.estimate - half;
        judged.high = judged.estimate + half;
    } else {
        const std::int64_t survived = race.survivedBattles;
        // The estimate below divides by the number of battles, so at least one must have been
        // fought.
        const std::int64_t counted = goal.kind == GoalKind::Survives ? survived : battles - survived;
        const CInterval interval = WilsonInterval(counted, battles);
        judged.estimate = static_cast<double>(counted) / static_cast<double>(battles);
        judged.low = interval.low;
        judged.high = interval.high;
    }
    // With a threshold of 0.5, an interval from 0.5 to 0.6 is met, 0.4 to 0.49 is not met, and
    // 0.46 to 0.55 is unsure. A high end exactly on the threshold does not count as below it.
    judged.outcome = judged.low >= goal.threshold   ? GoalOutcome::Met
                     : judged.high < goal.threshold ? GoalOutcome::NotMet
                                                    : GoalOutcome::Unsure;
    judged.point = SweepPoint(battle, value);
    return judged;
}

namespace {

// The 1e-9 keeps rounding from costing the last step: 0.3 / 0.1 comes out just under 3 in doubles,
// and floor alone would end the range at index 2.
CGoalPlan PlanOf(const CBattle& base, const CGoalSearchSettings& settings)
{
    const double step = settings.step;
    if (settings.to)
        return CGoalPlan::Range(
            static_cast<std::int64_t>(std::floor((*settings.to - settings.from.value_or(0)) / step + 1e-9)));
    // From 0, doubling from the group's own value.
    const CSweep& target = settings.target;
    const CGroup& group = *base.Races().races[target.race]->groups[target.group];
    const double most = target.field == SweepField::Ships ? kMostShips : kMostTechnology;
    // The plan counts in steps, not in field values: 30 ships with a step of 2 start the doubling
    // at index 15. A value smaller than one step becomes 0, which the plan raises to 1.
    return CGoalPlan::Doubling(static_cast<std::int64_t>(SweepFieldValue(group, target.field) / step),
                               static_cast<std::int64_t>(std::floor(most / step + 1e-9)));
}

} // namespace

// PlanOf reads settings_, so settings_ must be declared before plan_ in the class. It is given the
// caller's battle because base_ receives its forces only in the body.
CGoalSearch::CGoalSearch(const CBattle& base, CGoal goal, CGoalSearchSettings settings)
    : base_(base.Random()), goal_(goal), settings_(std::move(settings)), plan_(PlanOf(base, settings_)),
      battle_(base.Random())
{
    CopyForces(base, base_);
}

CGoalSearch::~CGoalSearch() = default;

double CGoalSearch::ValueAt(std::int64_t index) const
{
    const double value = SweepStepValue(settings_.from.value_or(0), settings_.step, index);
    // The tolerance in PlanOf can admit an index whose value lies a hair past the end, so the end
    // caps it.
    return settings_.to ? std::min(*settings_.to, value) : value;
}

void CGoalSearch::StartValue(std::int64_t index)
{
    current_ = index;
    PrepareSweepValue(base_, settings_.target, ValueAt(index), battle_);
    runner_ = std::make_unique<CBatchRunner>(battle_, std::min(kFirstRound, settings_.cap), settings_.draws,
                                             settings_.fightOn, nullptr, settings_.ready);
}

// A round as large as all the battles fought so far doubles their number, and the cap cuts the
// last one short: with a cap of 3000 the totals are 500, 1000, 2000 and 3000.
void CGoalSearch::EndRound()
{
    const CGoalValue judged = JudgeGoal(battle_, goal_, ValueAt(*current_));
    const int fought = judged.battles;
    if (judged.outcome == GoalOutcome::Unsure && fought < settings_.cap) {
        runner_ =
            std::make_unique<CBatchRunner>(battle_, std::min(fought, settings_.cap - fought), settings_.draws,
                                           settings_.fightOn, nullptr, settings_.ready);
        return;
    }
    // A value still unsure at the cap is recorded as such, and the plan narrows around it.
    // Clearing current_ makes FightRound ask the plan for another index, so it must come after the
    // last use of it here.
    values_[*current_] = judged;
    plan_.Record(*current_, judged.outcome);
    current_.reset();
    runner_.reset();
}

std::int64_t CGoalSearch::Battles() const
{
    if (Finished())
        return fought_;
    // A total that grows with the search, since later rounds are not known yet: 700 fought with
    // 200 of a round of 500 done gives 1000. At least 1 is added, so the total stays above the
    // battles fought until the search is finished.
    return fought_ + (runner_ != nullptr ? std::max(1, runner_->Battles() - runner_->Fought()) : 1);
}

void CGoalSearch::Stop()
{
    stopped_.store(true, std::memory_order_relaxed);
    if (runner_ != nullptr)
        runner_->Stop();
}

template <class Fight> int CGoalSearch::FightRound(const Progress& progress, Fight fight)
{
    if (Finished())
        return 0;
    if (!current_) {
        const std::optional<std::int64_t> next = plan_.Next();
        if (!next) {
            done_ = true;
            return 0;
        }
        StartValue(*next);
    }
    const int before = runner_->Fought();
    fight(*runner_, [&](int) {
        ++fought_;
        if (progress)
            progress(fought_);
    });
    // Only a complete round is judged. One cut short by the time slice or by Stop keeps its runner
    // and records nothing.
    if (runner_->Fought() == runner_->Battles())
        EndRound();
    return runner_ != nullptr ? runner_->Fought() - before : 0;
}

void CGoalSearch::Run(const Progress& progress)
{
    while (!Finished())
        FightRound(progress,
                   [](CBatchRunner& runner, const CBatchRunner::Progress& each) { runner.Run(each); });
}

int CGoalSearch::RunFor(std::chrono::steady_clock::duration slice, const Progress& progress)
{
    // Counted by fought_, which runs on across rounds and values, while EndRound replaces or drops
    // the runner.
    const std::int64_t before = fought_;
    const auto end = std::chrono::steady_clock::now() + slice;
    // The body runs at least once, even for an empty slice. Each round gets only the time left
    // until the end, so one slice may cover several short rounds.
    do {
        FightRound(progress, [&](CBatchRunner& runner, const CBatchRunner::Progress& each) {
            runner.RunFor(end - std::chrono::steady_clock::now(), each);
        });
    } while (!Finished() && std::chrono::steady_clock::now() < end);
    return static_cast<int>(fought_ - before);
}

std::vector<CGoalValue> CGoalSearch::Values() const
{
    // The map is ordered by index, so the values come out in ascending order and not in the order
    // they were fought.
    std::vector<CGoalValue> values;
    for (const auto& [index, value] : values_)
        values.push_back(value);
    return values;
}

CGoalAnswer CGoalSearch::Answer() const
{
    CGoalAnswer answer;
    // done_ is set only when the plan has no further index, so a search that is stopped or still
    // running gives the default answer, even if some values are already judged.
    if (!done_ || values_.empty())
        return answer;
    const CGoalFinding finding = plan_.Finding();
    answer.kind = finding.kind;
    answer.holdsAbove = finding.holdsAbove;
    answer.met = ValueAt(finding.met);
    answer.notMet = ValueAt(finding.notMet);
    // The range reported is the lowest and highest value judged, which for a doubling search shows
    // how far it went.
    answer.from = values_.begin()->second.value;
    answer.to = values_.rbegin()->second.value;
    return answer;
}
