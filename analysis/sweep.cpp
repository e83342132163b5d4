/*
 * Checks and lists the values of a what-if sweep, then fights one batch per value and keeps its
 * figures. SweepValues makes the list; CSweepRunner holds its own copy of the base forces, from
 * which NextValue sets up current_ and a batch runner on it. FightValue drives that runner, reads
 * the point out of current_ once the batch is complete and moves on. The size of points_ doubles
 * as the index of the value being fought, so a finished value's point has to be stored before
 * NextValue runs.
 */
#include "analysis/sweep.h"

#include <cmath>
#include <cstdlib>

#include "base/format.h"
#include "battle/battlecopy.h"
#include "forces/shipmath.h"
#include "forces/valuelimit.h"
#include "results/figures.h"
#include "runs/batchrunner.h"

namespace {

// The technology level of the group that the field names; ships are no double.
template <class Group> auto FieldOf(Group& group, SweepField field) -> decltype(&group.driveTech)
{
    switch (field) {
    case SweepField::Drive:
        return &group.driveTech;
    case SweepField::Weapons:
        return &group.weaponsTech;
    case SweepField::Shields:
        return &group.shieldsTech;
    case SweepField::Cargo:
        return &group.cargoTech;
    case SweepField::Ships:
        break;
    }
    // Reached for Ships, so callers that dereference the result must deal with Ships first.
    return nullptr;
}

double Rounded(double value)
{
    // Going through decimal text gives the very double that the short number reads as: 0.7 + 1 ×
    // 0.1 is 0.7999999999999999 in binary and comes back as 0.8.
    return std::strtod(Format("%.12g", value).c_str(), nullptr);
}

} // namespace

const char* SweepFieldName(SweepField field)
{
    switch (field) {
    case SweepField::Ships:
        return "ships";
    case SweepField::Drive:
        return "drive";
    case SweepField::Weapons:
        return "weapons";
    case SweepField::Shields:
        return "shields";
    case SweepField::Cargo:
        return "cargo";
    }
    return "";
}

bool FindSweepField(const std::string& name, SweepField& field)
{
    // The match is exact, and field is left untouched when no name fits.
    for (const SweepField candidate : kSweepFields)
        if (name == SweepFieldName(candidate)) {
            field = candidate;
            return true;
        }
    return false;
}

double SweepFieldValue(const CGroup& group, SweepField field)
{
    if (field == SweepField::Ships)
        return group.ships;
    return *FieldOf(group, field);
}

std::optional<CRangeRefusal> SweepValues(SweepField field, double from, double to, double step,
                                         std::vector<double>& values)
{
    values.clear();
    const bool ships = field == SweepField::Ships;
    for (const double bound : {from, to}) {
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. The upper bound is the largest int, which lets PrepareSweepValue cast the value.
        if (ships && !(bound >= 0 && bound <= 2147483647 && bound == std::floor(bound)))
            return CRangeRefusal{RangeFault::ShipsOutOfRange, field, bound};
        if (!ships && !(bound >= 0 && bound <= MAX_VALUE_MAGNITUDE))
            return CRangeRefusal{RangeFault::TechnologyOutOfRange, field, bound};
    }
    if (ships && step != std::floor(step))
        return CRangeRefusal{RangeFault::ShipStepNotWhole, field, step};
    // A whole but zero, negative or infinite step for ships passes the test above and is caught
    // here, before the division.
    if (!(step > 0 && std::isfinite(step)))
        return CRangeRefusal{RangeFault::StepNotPositive, field, step};
    if (from > to)
        return CRangeRefusal{RangeFault::EndBelowStart, field, to, from};
    // A step that falls a rounding short of `to` still reaches it.
    const double steps = std::floor((to - from) / step + 1e-9);
    // steps counts the gaps, one fewer than the values: 0 to 0.3 by 0.1 divides to
    // 2.9999999999999996, the allowance lifts it to 3, and four values result. Comparing as
    // doubles first keeps a huge quotient away from the cast to int below.
    if (steps + 1 > kMaxSweepValues)
        return CRangeRefusal{RangeFault::TooManyValues, field, steps + 1};
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
        // The allowance or the rounding may carry the last value slightly past the end, so it is
        // held at `to`, which has been checked.
        values.push_back(std::min(to, SweepStepValue(from, step, i)));
        // Values that the rounding makes one would be fought twice as separate points.
        if (i > 0 && values[i] == values[i - 1]) {
            // Saved before clear() destroys it; a refusal leaves the list empty. From 1 by 1e-13,
            // for example, the second value rounds back to 1.
            const double same = values[i];
            values.clear();
            return CRangeRefusal{RangeFault::StepTooSmall, field, step, same};
        }
    }
    return std::nullopt;
}

double SweepStepValue(double from, double step, std::int64_t index)
{
    // Multiplying instead of adding step by step keeps rounding errors from piling up, and gives
    // any value without its predecessors. No end of a range is applied here.
    return Rounded(from + static_cast<double>(index) * step);
}

void PrepareSweepValue(const CBattle& base, const CSweep& sweep, double value, CBattle& battle)
{
    CopyForces(base, battle);
    const CGroup& group = *battle.Races().races[sweep.race]->groups[sweep.group];
    CGroupValues values = group.Values();
    if (sweep.field == SweepField::Ships)
        values.ships = static_cast<int>(value);
    else
        *FieldOf(values, sweep.field) = value;
    // The group's present defence is passed along unchanged, which is final for ships, drive and
    // weapons.
    battle.SetGroup(sweep.race, sweep.group, values, group.defence);
    // group refers to the battle's own group, so the defence is worked out after the first
    // SetGroup has put the new technology in; a single call would work it out from the old one.
    if (sweep.field == SweepField::Shields || sweep.field == SweepField::Cargo)
        battle.SetGroup(sweep.race, sweep.group, values, StoredDefence(group));
}

CSweepPoint SweepPoint(const CBattle& battle, double value)
{
    CSweepPoint point;
    point.value = value;
    const CBattleFigures figures = BattleFigures(battle);
    point.battles = figures.battles;
    // Without battles the point keeps its value but lists no races, and no percentile is asked of
    // a distribution that holds nothing.
    if (point.battles == 0)
        return point;
    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r) {
        const CRace& race = *table.races[r];
        const CRaceFigures& raceFigures = figures.races[r];
        CSweepPoint::Race& racePoint = point.races.emplace_back();
        racePoint.name = race.name;
        racePoint.survival = raceFigures.survival;
        for (std::size_t g = 0; g < race.groups.size(); ++g) {
            const CGroupFigures& groupFigures = raceFigures.groups[g];
            const CDistribution& left = groupFigures.shipsLeft;
            CSweepPoint::Group& groupPoint = racePoint.groups.emplace_back();
            groupPoint.number = static_cast<int>(g) + 1;
            groupPoint.design = race.groups[g]->typeName;
            groupPoint.average = groupFigures.average;
            groupPoint.p5 = left.Percentile(5);
            groupPoint.p50 = left.Percentile(50);
            groupPoint.p95 = left.Percentile(95);
        }
    }
    return point;
}

CSweepRunner::CSweepRunner(const CBattle& base, CSweep sweep, int battlesPerValue,
                           std::optional<CSeededDraws> seeded, CBatchRunner::FightOn fightOn,
                           CBatchRunner::Ready ready)
    : base_(base.Random()), sweep_(std::move(sweep)), battlesPerValue_(battlesPerValue), seeded_(seeded),
      fightOn_(fightOn), ready_(std::move(ready)), current_(base.Random())
{
    // Must come before NextValue, which prepares the first value from base_.
    CopyForces(base, base_);
    NextValue();
}

CSweepRunner::~CSweepRunner() = default;

void CSweepRunner::NextValue()
{
    // The old runner goes before current_, the battle it fought on, is overwritten. After the last
    // value runner_ stays null.
    runner_.reset();
    const std::size_t next = points_.size();
    if (next == sweep_.values.size())
        return;
    PrepareSweepValue(base_, sweep_, sweep_.values[next], current_);
    runner_ = std::make_unique<CBatchRunner>(current_, battlesPerValue_, seeded_, fightOn_, nullptr, ready_);
}

std::int64_t CSweepRunner::Battles() const
{
    return static_cast<std::int64_t>(sweep_.values.size()) * battlesPerValue_;
}

std::int64_t CSweepRunner::Fought() const
{
    const std::int64_t done = static_cast<std::int64_t>(points_.size()) * battlesPerValue_;
    // With 100 battles per value, two points and 30 battles into the third value, this gives 230.
    return runner_ != nullptr ? done + runner_->Fought() : done;
}

void CSweepRunner::Stop()
{
    // The flag ends Run's loop between values; the batch does not see it and has to be stopped
    // itself.
    stopped_.store(true, std::memory_order_relaxed);
    if (runner_ != nullptr)
        runner_->Stop();
}

template <class Fight> int CSweepRunner::FightValue(const Progress& progress, Fight fight)
{
    // Also guards the dereference below: while values remain unfinished, runner_ is set.
    if (Finished())
        return 0;
    const std::int64_t before = static_cast<std::int64_t>(points_.size()) * battlesPerValue_;
    const int fought = fight(*runner_, [&](int inValue) {
        if (progress)
            progress(before + inValue);
    });
    // A batch stopped early falls short of its count, so its partial figures never become a point.
    if (runner_->Fought() == runner_->Battles()) {
        points_.push_back(SweepPoint(current_, sweep_.values[points_.size()]));
        NextValue();
    }
    return fought;
}

void CSweepRunner::Run(const Progress& progress)
{
    while (!Finished())
        FightValue(progress, [](CBatchRunner& runner, const CBatchRunner::Progress& each) {
            // The batch may already be partly fought by RunFor, so only the difference counts as
            // fought here.
            const int before = runner.Fought();
            runner.Run(each);
            return runner.Fought() - before;
        });
}

int CSweepRunner::RunFor(std::chrono::steady_clock::duration slice, const Progress& progress)
{
    // One call stays within one value, even if the batch ends before the slice does; callers
    // repeat it until Finished().
    return FightValue(progress, [slice](CBatchRunner& runner, const CBatchRunner::Progress& each) {
        return runner.RunFor(slice, each);
    });
}
