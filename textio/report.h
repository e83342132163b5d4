#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "results/statistics.h"
#include "runs/batchrunner.h"

class CBattle;
struct CExactOdds;
struct CSweep;
struct CSweepPoint;
class CGoalSearch;
struct CGoalValue;
enum class SweepField;

// Reports of the figures for scripts and spreadsheets; docs/report.md describes them
// and docs/report.schema.json is the schema of the JSON. Numbers are numbers; a figure
// that is not available (no battles fought, nothing to divide by) is null in JSON and
// an empty cell in CSV. Each writer returns false when the stream reports an error.

// What a report of a battle is made of: the forces that the results describe and the
// statistics that every figure of the report derives from (sums, extremes, counts per
// value), so that the reports of shares of one seeded run add up exactly to the report
// of the whole run (textio/reportmerge.h).
struct CReportGroup {
    std::string design;
    int ships = 0;
    double driveTech = 0, weaponsTech = 0, shieldsTech = 0, cargoTech = 0;
    std::string cargoType;
    double cargoQuantity = 0;
    double emptyMass = 0; // of one ship of its design

    bool operator==(const CReportGroup&) const = default;
};

struct CReportRace {
    std::string name;
    std::vector<CReportGroup> groups;

    bool operator==(const CReportRace&) const = default;
};

struct CBattleReport {
    std::optional<CSeededDraws> draws; // how the battles drew; threads do not matter
    std::vector<CReportRace> races;
    CBattleStatistics statistics;
};

// The report of the battle's results, fought with those draws.
CBattleReport BattleReport(const CBattle& battle, const std::optional<CSeededDraws>& draws);
// Its JSON text.
std::string BattleReportText(const CBattleReport& report);

// Every figure of the results that the battle file shows, and the distributions,
// percentiles and intervals of the battles fought.
bool WriteReport(const CBattle& battle, const std::optional<CSeededDraws>& draws, std::FILE* out);
// The groups' figures, one row per group, each with its race's survival.
bool WriteReportCsv(const CBattle& battle, std::FILE* out);

// The exact odds of the battle in the layout of the report of a battle: probabilities
// where that has counts of battles, and the bound on their error. The odds are complete.
bool WriteExactReport(const CBattle& battle, const CExactOdds& odds, std::FILE* out);

// A sweep of the battle: every race's survival with its interval and every group's
// average and percentiles, for each value.
bool WriteSweepReport(const CBattle& battle, const CSweep& sweep, const std::vector<CSweepPoint>& points,
                      std::FILE* out);
// One row per value and group.
bool WriteSweepReportCsv(const CSweep& sweep, const std::vector<CSweepPoint>& points, std::FILE* out);

// A goal search: the goal, the answer and every value tried with its battles, the goal's
// figure and interval, and the figures of every race and group as in a sweep.
bool WriteGoalReport(const CBattle& battle, const CGoalSearch& search, std::FILE* out);
// One row per value tried, in ascending order.
bool WriteGoalReportCsv(SweepField field, const std::vector<CGoalValue>& values, std::FILE* out);
