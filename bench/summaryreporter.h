#pragma once

// The summary of a benchmark run: the best and the median time per battle of every
// benchmark.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the best time per battle of every benchmark for the summary printed at the end:
// on a shared machine the fastest of a few repetitions drifts least.
class CSummaryReporter : public benchmark::ConsoleReporter {
public:
    struct CBest {
        double seconds = 0;       // per battle
        double medianSeconds = 0; // per battle, of repeated runs
        double shots = 0;         // per battle
        double draws = 0;         // per battle, of the floor
    };
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto battles = run.counters.find("battles");
            const double perBattle =
                battles != run.counters.end() ? seconds / battles->second.value : seconds;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                best_[name].medianSeconds = perBattle;
            const bool fastest =
                run.run_type == Run::RT_Aggregate ? run.aggregate_name == "min" : run.repetitions <= 1;
            if (!fastest)
                continue;
            CBest& best = best_[name];
            best.seconds = perBattle;
            const auto shots = run.counters.find("shots/battle");
            if (shots != run.counters.end())
                best.shots = shots->second.value;
            const auto draws = run.counters.find("draws/battle");
            if (draws != run.counters.end())
                best.draws = draws->second.value;
        }
    }
    // Of the benchmark of that kind ("Engine", "Literal", "Floor", ...) and shape, and
    // the argument given to it.
    CBest Of(const std::string& kind, const std::string& shape, const std::string& argument = "") const
    {
        const auto found = best_.find(kind + '/' + shape + (argument.empty() ? "" : "/" + argument));
        return found == best_.end() ? CBest() : found->second;
    }

private:
    std::map<std::string, CBest> best_;
};

inline double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

// A benchmark program: registers its benchmarks, runs those the command line asks for
// and prints its summaries from their times.
template <class Register, class Summarise> int RunBenchmarks(int argc, char** argv, Register add, Summarise print)
{
    benchmark::Initialize(&argc, argv);
    add();
    CSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print(reporter);
    return 0;
}

} // namespace bench
