#pragma once

#include <cstdio>
#include <vector>

class CBattle;
struct CExactOdds;
struct CSweep;
struct CSweepPoint;

// Reports of the figures for scripts and spreadsheets; docs/report.md describes them
// and docs/report.schema.json is the schema of the JSON. Numbers are numbers; a figure
// that is not available (no battles fought, nothing to divide by) is null in JSON and
// an empty cell in CSV. Each writer returns false when the stream reports an error.

// Every figure of the results that the battle file shows, and the distributions,
// percentiles and intervals of the battles fought.
bool WriteReport(const CBattle& battle, std::FILE* out);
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
