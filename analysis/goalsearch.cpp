#include "analysis/goalsearch.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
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

std::optional<std::string> GoalRangeRefused(SweepField field, double from, double to, double step)
{
    std::vector<double> end;
    for (const double bound : {from, to})
        if (std::optional<std::string> refused = SweepValues(field, bound, bound, 1, end))
            return refused;
    if (from > to)
        return "the range must not end (" + Format("%.12g", to) + ") below its start (" +
               Format("%.12g", from) + ")";
    if (!(step > 0 && std::isfinite(step)) || (field == SweepField::Ships && step != std::floor(step)))
        return "the step must be above 0 (a whole number for ships), not " + Format("%.12g", step);
    if ((to - from) / step + 1 > kMostGoalValues)
        return "a search has at most " + Format("%.0f", kMostGoalValues) + " values; the step " +
               Format("%.12g", step) + " is too small";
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
        const double half = left.HasStandardError()
                                ? kZ95 * left.StandardError()
                                : battle.Races().races[goal.race]->groups[goal.group]->ships;
        judged.low = judged.estimate - half;
        judged.high = judged.estimate + half;
    } else {
        const std::int64_t survived = race.survivedBattles;
        const std::int64_t counted = goal.kind == GoalKind::Survives ? survived : battles - survived;
        const CInterval interval = WilsonInterval(counted, battles);
        judged.estimate = static_cast<double>(counted) / static_cast<double>(battles);
        judged.low = interval.low;
        judged.high = interval.high;
    }
    judged.outcome = judged.low >= goal.threshold   ? GoalOutcome::Met
                     : judged.high < goal.threshold ? GoalOutcome::NotMet
                                                    : GoalOutcome::Unsure;
    judged.point = SweepPoint(battle, value);
    return judged;
}

namespace {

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
    return CGoalPlan::Doubling(static_cast<std::int64_t>(SweepFieldValue(group, target.field) / step),
                               static_cast<std::int64_t>(std::floor(most / step + 1e-9)));
}

} // namespace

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
    return settings_.to ? std::min(*settings_.to, value) : value;
}

void CGoalSearch::StartValue(std::int64_t index)
{
    current_ = index;
    PrepareSweepValue(base_, settings_.target, ValueAt(index), battle_);
    runner_ = std::make_unique<CBatchRunner>(battle_, std::min(kFirstRound, settings_.cap), settings_.draws,
                                             settings_.fightOn);
}

void CGoalSearch::EndRound()
{
    const CGoalValue judged = JudgeGoal(battle_, goal_, ValueAt(*current_));
    const int fought = judged.battles;
    if (judged.outcome == GoalOutcome::Unsure && fought < settings_.cap) {
        runner_ = std::make_unique<CBatchRunner>(battle_, std::min(fought, settings_.cap - fought),
                                                 settings_.draws, settings_.fightOn);
        return;
    }
    values_[*current_] = judged;
    plan_.Record(*current_, judged.outcome);
    current_.reset();
    runner_.reset();
}

std::int64_t CGoalSearch::Battles() const
{
    if (Finished())
        return fought_;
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
    const std::int64_t before = fought_;
    const auto end = std::chrono::steady_clock::now() + slice;
    do {
        FightRound(progress, [&](CBatchRunner& runner, const CBatchRunner::Progress& each) {
            runner.RunFor(end - std::chrono::steady_clock::now(), each);
        });
    } while (!Finished() && std::chrono::steady_clock::now() < end);
    return static_cast<int>(fought_ - before);
}

std::vector<CGoalValue> CGoalSearch::Values() const
{
    std::vector<CGoalValue> values;
    for (const auto& [index, value] : values_)
        values.push_back(value);
    return values;
}

CGoalAnswer CGoalSearch::Answer() const
{
    CGoalAnswer answer;
    if (!done_ || values_.empty())
        return answer;
    const CGoalFinding finding = plan_.Finding();
    answer.kind = finding.kind;
    answer.holdsAbove = finding.holdsAbove;
    answer.met = ValueAt(finding.met);
    answer.notMet = ValueAt(finding.notMet);
    answer.from = values_.begin()->second.value;
    answer.to = values_.rbegin()->second.value;
    return answer;
}

namespace {

std::string GoalText(const CBattle& battle, const CGoal& goal)
{
    const CRace& race = *battle.Races().races[goal.race];
    if (goal.kind == GoalKind::Keeps)
        return race.name + "/" + race.groups[goal.group]->typeName +
               " keeps >= " + Format("%g", goal.threshold);
    return race.name + " " + GoalKindName(goal.kind) + " >= " + Format("%g%%", goal.threshold * 100);
}

std::string FigureText(const CGoal& goal, const CGoalValue& value)
{
    const char* name = goal.kind == GoalKind::Survives    ? "survival "
                       : goal.kind == GoalKind::Destroyed ? "destruction "
                                                          : "average ";
    const double scale = goal.kind == GoalKind::Keeps ? 1 : 100;
    const char* unit = goal.kind == GoalKind::Keeps ? "" : " %";
    // Enough decimals that the ends of a narrow interval read apart.
    const double width = (value.high - value.low) * scale;
    const int decimals = (goal.kind == GoalKind::Keeps ? 2 : 1) + (width < 0.2) + (width < 0.02);
    const auto number = [&](double figure) { return Format("%.*f", decimals, figure * scale); };
    return name + number(value.estimate) + unit + " (" + number(value.low) + "–" + number(value.high) + unit +
           ")";
}

} // namespace

std::string GoalAnswerText(const CBattle& battle, const CGoalSearch& search)
{
    const CGoal& goal = search.Goal();
    const CSweep& target = search.Settings().target;
    const CRace& race = *battle.Races().races[target.race];
    const CGroup& group = *race.groups[target.group];
    const bool ships = target.field == SweepField::Ships;
    const std::string goalText = GoalText(battle, goal);
    const CGoalAnswer answer = search.Answer();
    const std::vector<CGoalValue> values = search.Values();
    const auto at = [&](double value) {
        for (const CGoalValue& tried : values)
            if (tried.value == value)
                return FigureText(goal, tried) + " at " + Format("%.12g", value);
        return std::string();
    };
    const auto range = Format("%.12g", answer.from) + " to " + Format("%.12g", answer.to);
    // The ends and evenly spread values of the range are always among them.
    const std::string tried = std::to_string(values.size()) + " from " + range;
    switch (answer.kind) {
    case GoalAnswerKind::Boundary:
    case GoalAnswerKind::Unclear: {
        const std::string bound = std::string(answer.holdsAbove ? "at least " : "at most ");
        const std::string of = target.race == goal.race ? "" : " of " + race.name;
        // "Zorg needs" what Zorg brings; "Zorg survives >= 95% holds with" what others bring.
        const std::string subject = target.race == goal.race && goal.kind != GoalKind::Destroyed
                                        ? battle.Races().races[goal.race]->name + " needs "
                                        : goalText + " holds with ";
        const std::string need =
            ships ? bound + Format("%.12g", answer.met) + " " + group.typeName + " ships" + of
                  : group.typeName + of + " " + SweepFieldName(target.field) + " technology of " + bound +
                        Format("%.12g", answer.met);
        if (answer.kind == GoalAnswerKind::Boundary)
            return subject + need + ": " + at(answer.met) + ", " + at(answer.notMet);
        if (answer.met == answer.notMet)
            return "Not sure whether any value from " + range + " meets " + goalText + " after " +
                   std::to_string(search.Settings().cap) + " battles a value: " + at(answer.met);
        std::string unsure;
        for (const CGoalValue& tried : values)
            if (tried.outcome == GoalOutcome::Unsure)
                unsure += (unsure.empty() ? "" : ", ") + at(tried.value);
        return "Not sure where " + goalText + " starts to hold after " +
               std::to_string(search.Settings().cap) + " battles a value: met at " + at(answer.met) +
               ", not met at " + at(answer.notMet) + "; the 95 % interval still holds the threshold with " +
               unsure;
    }
    case GoalAnswerKind::AlwaysMet:
        return "Every value tried (" + tried + ") meets " + goalText + ": " + at(answer.from);
    case GoalAnswerKind::NeverMet: {
        const CGoalValue* best = nullptr;
        for (const CGoalValue& tried : values)
            if (best == nullptr || tried.estimate > best->estimate)
                best = &tried;
        return "No value tried (" + tried + ") meets " + goalText +
               (best != nullptr ? ": at best " + at(best->value) : std::string());
    }
    case GoalAnswerKind::SeveralStretches: {
        std::string text = goalText + " holds on more than one stretch of " + range + ":";
        for (const CGoalValue& tried : values)
            text += std::string(" ") + GoalOutcomeName(tried.outcome) + " at " +
                    Format("%.12g", tried.value) + (&tried == &values.back() ? "" : ",");
        return text;
    }
    case GoalAnswerKind::Stopped:
        break;
    }
    return "Stopped before the search ended, after " + std::to_string(values.size()) + " values";
}
