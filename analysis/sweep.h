#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "results/figures.h"
#include "runs/batchrunner.h"

// What-if sweeps: the same battle fought for each value of one field of one group,
// each value on a fresh copy of the battle, so that the battle's own forces and
// statistics stay as they are.

// The field of a group that a sweep varies.
enum class SweepField { Ships, Drive, Weapons, Shields, Cargo };

inline constexpr SweepField kSweepFields[] = {SweepField::Ships, SweepField::Drive, SweepField::Weapons,
                                              SweepField::Shields, SweepField::Cargo};

// "ships", "drive", "weapons", "shields" or "cargo" (the technology levels).
const char* SweepFieldName(SweepField field);
bool FindSweepField(const std::string& name, SweepField& field);
// The value of the field in the group.
double SweepFieldValue(const CGroup& group, SweepField field);

inline constexpr int kMaxSweepValues = 1000;

// Why a range of values is refused; the values it names are those of CRangeRefusal.
enum class RangeFault {
    ShipsOutOfRange,      // value: the bound (ships are whole numbers from 0 to 2147483647)
    TechnologyOutOfRange, // value: the bound (technology is from 0 to MAX_VALUE_MAGNITUDE)
    ShipStepNotWhole,     // value: the step
    StepNotPositive,      // value: the step
    EndBelowStart,        // value: the end; other: the start
    TooManyValues,        // value: the values the range holds (more than kMaxSweepValues)
    StepTooSmall,         // value: the step; other: the value that two steps round to
    GoalStepRefused,      // value: the step (not above 0, or not whole for ships)
    TooManyGoalValues,    // value: the step (more than kMostGoalValues values)
};

// A refused range: the kind of fault, the field it is of and the numbers that show it.
struct CRangeRefusal {
    RangeFault fault;
    SweepField field;
    double value = 0;
    double other = 0;
    bool operator==(const CRangeRefusal&) const = default;
};

// The values from `from` to `to` by `step`, each rounded to 12 significant digits so
// that steps of 0.1 give 0.3 and not 0.30000000000000004. None when the range is
// accepted, otherwise why not: a step not above 0, `from` above `to`, a value outside
// the field's range (ships: whole numbers from 0 to 2147483647; technology: from 0 to
// MAX_VALUE_MAGNITUDE, what a battle file holds), more than kMaxSweepValues values, a
// step so small that two values round to the same.
std::optional<CRangeRefusal> SweepValues(SweepField field, double from, double to, double step,
                                         std::vector<double>& values);
// Value number index from `from` by `step`, rounded as SweepValues rounds.
double SweepStepValue(double from, double step, std::int64_t index);

struct CSweep {
    int race = 0;  // index in the race table
    int group = 0; // index within the race
    SweepField field = SweepField::Ships;
    std::vector<double> values;
};

// Makes battle a fresh copy of base's forces (cleared statistics) in which the
// sweep's field of its group has the value; a changed technology changes the
// group's stored defence as it would at creation.
void PrepareSweepValue(const CBattle& base, const CSweep& sweep, double value, CBattle& battle);

// The figures of one value of a sweep, from the battles fought on its copy. Every
// group of a copy has fought all of them.
struct CSweepPoint {
    struct Group {
        int number = 0; // from 1, as the panes list the race's groups
        std::string design;
        double average = 0; // Av
        std::int64_t p5 = 0, p50 = 0, p95 = 0;
    };
    struct Race {
        std::string name;
        CSurvival survival;
        std::vector<Group> groups;
    };
    double value = 0;
    std::int64_t battles = 0; // the figures below only when above 0
    std::vector<Race> races;
};

CSweepPoint SweepPoint(const CBattle& battle, double value);

// Fights a sweep of battlesPerValue battles for every value, whole or in slices of
// time like CBatchRunner. A stop takes effect before the next battle; the value it
// interrupts gets no point.
class CSweepRunner {
public:
    // Called after every battle with the number fought so far in the whole sweep.
    using Progress = std::function<void(std::int64_t fought)>;

    // The base is copied at once: it may change or go while the sweep runs, but its
    // generator, which the classic batches draw from, stays. With seeded draws, every
    // value's batch is a seeded one, from the seed, on the threads.
    CSweepRunner(const CBattle& base, CSweep sweep, int battlesPerValue,
                 std::optional<CSeededDraws> seeded = std::nullopt,
                 CBatchRunner::FightOn fightOn = CBatchRunner::FightOn::CallingThread,
                 CBatchRunner::Ready ready = {});
    ~CSweepRunner();

    void Run(const Progress& progress = {});
    int RunFor(std::chrono::steady_clock::duration slice, const Progress& progress = {});
    void Stop();

    const CSweep& Sweep() const { return sweep_; }
    std::int64_t Battles() const;
    std::int64_t Fought() const;
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }
    bool Finished() const { return Stopped() || points_.size() == sweep_.values.size(); }
    // The values finished so far, in the sweep's order.
    const std::vector<CSweepPoint>& Points() const { return points_; }

private:
    // The batch of the next value, after the point of the one just finished.
    void NextValue();
    // Fights battles of the current value through fight, and takes its point when
    // they are all fought.
    template <class Fight> int FightValue(const Progress& progress, Fight fight);

    CBattle base_;
    CSweep sweep_;
    int battlesPerValue_;
    std::optional<CSeededDraws> seeded_;
    CBatchRunner::FightOn fightOn_;
    CBatchRunner::Ready ready_; // of every value's batch
    CBattle current_;
    std::unique_ptr<CBatchRunner> runner_;
    std::vector<CSweepPoint> points_;
    std::atomic<bool> stopped_{false};
};
