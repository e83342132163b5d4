// The exact odds: the time they take by the size of the battle, against a batch of
// battles precise to 0.1 points; and how battles fought with the classic generator and
// with seeded streams compare with them.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/exactodds.h"
#include "bench/summaryreporter.h"
#include "random/battlerandom.h"
#include "results/figures.h"
#include "runs/batchrunner.h"
#include "tests/exactbattles.h"

namespace {

using bench::CSummaryReporter;
using exact::CForce;
using exact::CForces;
using exact::TechForRatio;

// Battles of n ships a group, all races at war.
struct CSized {
    // Part of the benchmark names, by which the summary finds the times again, so it must differ
    // between entries.
    const char* name;
    const char* description;
    // In rising order, because the summary keeps the last n that took no more than a second as the
    // largest.
    std::vector<int> sizes;
    // A plain function pointer, so the lambdas below cannot capture anything.
    std::vector<CForce> (*forces)(int n);
};

const CSized kSized[] = {
    {"TwoGroups",
     "A n ships (ratio 1.2) against B n ships (ratio 1)",
     {5, 10, 20, 30, 40, 50, 60, 70, 80, 100},
     [](int n) {
         return std::vector<CForce>{{"A", n, TechForRatio(1.2)}, {"B", n, TechForRatio(1.0)}};
     }},
    {"ThreeGroups",
     "A n ships (ratio 1.2) and n unarmed, against B n ships of 2 guns (ratio 0.6)",
     {3, 5, 8, 10, 12, 15, 18, 20},
     [](int n) {
         // The 0 in place of a tech makes the n unarmed ships, and the 2 at the end is the guns of
         // B's ships.
         return std::vector<CForce>{{"A", n, TechForRatio(1.2)}, {"A", n, 0}, {"B", n, TechForRatio(0.6), 2}};
     }},
    {"FourGroups",
     "three races: A n (ratio 1.2), B n and n (ratio 1), C n (ratio 0.8)",
     {2, 3, 4, 5, 6, 7, 8},
     [](int n) {
         return std::vector<CForce>{{"A", n, TechForRatio(1.2)},
                                    {"B", n, TechForRatio(1.0)},
                                    {"B", n, TechForRatio(1.0)},
                                    {"C", n, TechForRatio(0.8)}};
     }},
};

// Gives "TwoGroups/10" for n = 10. Registration and summary both build their names from it, so a
// change here keeps them in step.
std::string SizeName(const CSized& sized, int n)
{
    std::string name = sized.name;
    name.append("/").append(std::to_string(n));
    return name;
}

// "Exact/TwoGroups/10", "Batch/TwoGroups/10/1".
std::string BenchmarkName(const char* kind, const std::string& size, const char* argument = nullptr)
{
    std::string name = kind;
    name.append("/").append(size);
    if (argument != nullptr)
        name.append("/").append(argument);
    return name;
}

// The exact odds of the battle; the states held at most and the states expanded.
void Exact(benchmark::State& state, const CSized& sized, int n)
{
    CForces forces(sized.forces(n));
    // Declared outside the loop so that the counters below can read the result of the last
    // iteration.
    CExactOdds odds;
    for (auto _ : state)
        benchmark::DoNotOptimize(odds = ComputeExactOdds(forces.battle));
    state.counters["states"] = static_cast<double>(odds.peakStates);
    state.counters["work"] = static_cast<double>(odds.work);
    state.counters["complete"] = odds.Complete() ? 1 : 0;
}

// Battles for a survival probability p precise to 0.1 points: the half width of the 95 %
// interval, 1.96 standard errors, is 0.001.
int BattlesForPrecision(double p)
{
    // The variance p(1 - p) is largest at p = 0.5, which needs about 960,400 battles; p = 0.9
    // needs about 345,700. A p of 0 or 1 gives 0 battles.
    return static_cast<int>(std::ceil(1.96 * 1.96 * p * (1 - p) / (0.001 * 0.001)));
}

// A seeded batch of as many battles as that precision needs for the first race.
void Batch(benchmark::State& state, const CSized& sized, int n, int threads)
{
    CForces forces(sized.forces(n));
    // Worked out before the timed loop, so the cost of the exact odds does not count towards the
    // batch.
    const int battles = BattlesForPrecision(ComputeExactOdds(forces.battle).races[0].survival);
    for (auto _ : state) {
        // Each iteration starts with empty statistics, so its batch is not added to the one
        // before.
        forces.battle.ClearStatistics();
        CBatchRunner(forces.battle, battles, 1, threads).Run();
    }
    state.counters["batch"] = battles; // not "battles", which the summary divides by
}

int Cores()
{
    // hardware_concurrency may return 0 when the number is not known; that counts as one core.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void Register()
{
    for (const CSized& sized : kSized) {
        for (const int n : sized.sizes) {
            // A small battle's odds take little time, so the library repeats them until 0.2
            // seconds have been measured.
            benchmark::RegisterBenchmark(BenchmarkName("Exact", SizeName(sized, n)).c_str(), Exact, sized, n)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
            // One iteration is enough, as a batch is itself up to some 960,000 battles. The "1"
            // and "all" benchmarks run the same batch on one thread and on as many as there are
            // cores.
            benchmark::RegisterBenchmark(BenchmarkName("Batch", SizeName(sized, n), "1").c_str(), Batch,
                                         sized, n, 1)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark(BenchmarkName("Batch", SizeName(sized, n), "all").c_str(), Batch,
                                         sized, n, Cores())
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
}

void PrintSizeSummary(const CSummaryReporter& reporter)
{
    std::printf("\nExact odds against a seeded batch precise to 0.1 points (95 %%), %d cores\n", Cores());
    std::printf("%-14s %5s %6s %10s %10s %10s %10s %10s\n", "battle", "ships", "exact", "states", "battles",
                "1 core", "all cores", "1 core/exact");
    for (const CSized& sized : kSized) {
        int withinSecond = 0;
        for (const int n : sized.sizes) {
            const std::string name = SizeName(sized, n);
            const double exact = reporter.Of("Exact", name).seconds;
            const double one = reporter.Of("Batch", name, "1").seconds;
            const double all = reporter.Of("Batch", name, "all").seconds;
            // A time of 0 is taken to mean that this size was not run, as when a filter leaves it
            // out. Skipping it here also saves computing its odds below.
            if (exact == 0)
                continue;
            CForces forces(sized.forces(n));
            // Computed again, outside the timing, for the peak states and for the survival that
            // gives the number of battles Batch used.
            const CExactOdds odds = ComputeExactOdds(forces.battle);
            // Counted from the battle itself, since n is the size of a group: n = 8 in FourGroups
            // makes 32 ships.
            int ships = 0;
            for (const auto& race : forces.battle.Races().races)
                for (const auto& group : race->groups)
                    ships += group->ships;
            // The last column is above 1 where the exact odds are faster: 2 s for the batch on one
            // core against 0.5 s gives 4.0.
            std::printf("%-14s %5d %5.3fs %10zu %10d %9.3fs %9.3fs %10.1f\n", name.c_str(), ships, exact,
                        odds.peakStates, BattlesForPrecision(odds.races[0].survival), one, all,
                        exact > 0 ? one / exact : 0.0);
            // Stays 0 when no size that was run finished within the second.
            if (exact <= 1)
                withinSecond = n;
        }
        std::printf("  %s: %s; within one second up to n = %d\n", sized.name, sized.description,
                    withinSecond);
    }
}

// ---- The generators against the exact odds --------------------------------------------

struct CCompared {
    const char* name;
    std::vector<CForce> forces;
};

// Both the size of each run and the divisor in the standard error of z, so the two cannot drift
// apart.
constexpr int kCompareBattles = 1000000;

// The survival of the first race and the distributions of the battle, fought; the
// deviations from the exact odds as z (survival) and chi-square over its degrees.
void Compare(const char* generator, CBattle& battle, const CExactOdds& odds)
{
    // Reads the statistics gathered in the battle, which must hold exactly the kCompareBattles
    // battles of one generator.
    const CBattleFigures figures = BattleFigures(battle);
    const double p = odds.races[0].survival;
    const double fought = figures.races[0].survival.probability;
    // The deviation in standard errors. With p = 0.5 the error is 0.0005, so a fought survival of
    // 0.501 gives z = 2. It needs p strictly between 0 and 1.
    const double z = (fought - p) / std::sqrt(p * (1 - p) / kCompareBattles);
    int freedom = 0;
    const double lengths = exact::ChiSquare(odds.lengths, figures.lengths, freedom);
    // Kept aside because the next call uses freedom for its own degrees.
    const int lengthFreedom = freedom;
    const double left =
        exact::ChiSquare(odds.races[0].groups[0].left, figures.races[0].groups[0].shipsLeft, freedom);
    // OUT is only printed; it does not stop the run or change its result.
    std::printf("  %-8s %9.6f %7.2f %9.1f/%-3d %6s %9.1f/%-3d %6s\n", generator, fought, z, lengths,
                lengthFreedom, lengths > exact::ChiSquareQuantile(lengthFreedom) ? "OUT" : "ok", left,
                freedom, left > exact::ChiSquareQuantile(freedom) ? "OUT" : "ok");
}

void PrintGeneratorComparison()
{
    const CCompared compared[] = {
        {"Duel 1v1", {{"A", 1, TechForRatio(1.5)}, {"B", 1, TechForRatio(0.75)}}},
        {"3v2", {{"A", 3, TechForRatio(1.2)}, {"B", 2, TechForRatio(1.0)}}},
        {"5v5", {{"A", 5, TechForRatio(0.75)}, {"B", 5, TechForRatio(1.5)}}},
        {"Raid", {{"A", 3, TechForRatio(1.5), 2}, {"B", 2, 0}, {"C", 3, TechForRatio(0.75), 1, 0}}},
        {"10v10", {{"A", 10, TechForRatio(1.2)}, {"B", 10, TechForRatio(1.0)}}},
    };
    std::printf("\nThe generators against the exact odds, %d battles each (first race's survival, z;\n"
                "chi-square of the lengths and of the first group's ships left over their degrees of\n"
                "freedom; OUT beyond the 1e-6 quantile)\n",
                kCompareBattles);
    std::printf("  %-8s %9s %7s %13s %6s %13s %6s\n", "", "survival", "z", "lengths", "", "ships left", "");
    for (const CCompared& battle : compared) {
        CForces forces(battle.forces);
        // Computed once, so both generators are held against the same odds.
        const CExactOdds odds = ComputeExactOdds(forces.battle);
        std::printf("%s: exact survival %.6f, error bound %.1e\n", battle.name, odds.races[0].survival,
                    odds.errorBound);
        // Set anew for each battle, so that a row does not depend on the battles fought for the
        // rows before it.
        forces.battle.Random().state = 1; // as at the start of the program
        CBatchRunner(forces.battle, kCompareBattles).Run();
        Compare("classic", forces.battle, odds);
        // Drops the classic battles; otherwise the seeded figures would mix both generators and
        // cover twice the battles that z assumes.
        forces.battle.ClearStatistics();
        CBatchRunner(forces.battle, kCompareBattles, 1, Cores()).Run();
        Compare("seeded", forces.battle, odds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, Register, [](const CSummaryReporter& reporter) {
        PrintSizeSummary(reporter);
        // Takes nothing from the reporter: it fights its own battles, whichever benchmarks were
        // timed.
        PrintGeneratorComparison();
    });
}
