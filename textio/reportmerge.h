#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "results/statistics.h"

// Adds up JSON reports of shares of one seeded run (docs/report.md): each share fought
// battles FROM..TO-1 of the same seed's sequence on the same forces, from a battle
// without results. Every figure of a report derives from sums, extremes and counts per
// value, so the merged text is the bytes of the report of one run of all the battles.
// The reports may come in any order; together their battles must run without a gap or
// an overlap.
struct CReportMerge {
    std::string text;                 // the report of all their battles, when there is no error
    CBattleStatistics statistics;     // the results of all their battles, likewise
    std::optional<std::string> error; // why they do not merge
    std::optional<int> report;        // the index of the report at fault, when one alone is
};

CReportMerge MergeReports(const std::vector<std::string>& reports);

// The largest report that is merged, about twice that of a battle of the most groups a
// battle holds (500 000 groups of 3 ships: 455 MiB after one battle, 514 MiB after 40),
// so that a file that is no report costs no more memory than that before it is refused.
inline constexpr std::size_t kMaxReportSize = std::size_t{1} << 30;
