#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "model/battle.h"
#include "model/battlerandom.h"
#include "tests/battle_suite.h"
#include "tests/reference_fight.h"
#include "textio/reader.h"

namespace {

const char* const kExample = SKIRMA_EXAMPLES "/skirmish.txt";

enum class Battle { Example, Large };

std::unique_ptr<CBattle> Build(Battle which)
{
    auto battle = std::make_unique<CBattle>();
    if (which == Battle::Example)
        ReadBattleFile(*battle, kExample);
    else
        suite::BuildLarge(*battle);
    return battle;
}

Counter ShotsFired(const CBattle& battle)
{
    Counter shots = 0;
    for (const auto& race : battle.raceTable.races)
        for (const auto& group : race->groups)
            shots += group->shotsFired;
    return shots;
}

// How many draws a battle of the kind makes on average, from the steps of the generator.
double DrawsPerBattle(Battle which)
{
    const auto battle = Build(which);
    CBattleRandom::state = 1;
    const int battles = which == Battle::Example ? 2000 : 20;
    for (int i = 0; i < battles; ++i)
        battle->Fight();
    std::uint32_t state = 1;
    double draws = 0;
    while (state != CBattleRandom::state) {
        CBattleRandom::Step(state);
        ++draws;
    }
    return draws / battles;
}

// Fights battles of the kind with the given implementation; reports battles and shots per
// second. Statistics are cleared now and then so that the history does not grow without end.
template <class Fight> void RunBattles(benchmark::State& state, Battle which, Fight fight)
{
    const auto battle = Build(which);
    CBattleRandom::state = 1;
    Counter shots = 0;
    int sinceClear = 0;
    for (auto _ : state) {
        fight(*battle);
        if (++sinceClear == 10000) {
            shots += ShotsFired(*battle);
            battle->ClearStatistics();
            sinceClear = 0;
        }
    }
    shots += ShotsFired(*battle);
    state.SetItemsProcessed(state.iterations());
    state.counters["shots/battle"] =
        benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}

void Engine(benchmark::State& state, Battle which)
{
    RunBattles(state, which, [](CBattle& battle) { battle.Fight(); });
}

void Reference(benchmark::State& state, Battle which)
{
    RunBattles(state, which, [](CBattle& battle) { reference::Fight(battle); });
}

// Only the draws that a battle makes: the floor that the rules set.
void DrawsOnly(benchmark::State& state, Battle which)
{
    const long draws = std::lround(DrawsPerBattle(which));
    std::uint32_t random = 1;
    for (auto _ : state) {
        int sum = 0;
        for (long i = 0; i < draws; ++i)
            sum += CBattleRandom::Step(random);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["draws/battle"] = static_cast<double>(draws);
}

// Keeps the best time per battle of every benchmark for the summary printed at the end:
// on a shared machine the fastest of a few repetitions drifts least.
class CSummaryReporter : public benchmark::ConsoleReporter {
public:
    struct CBest {
        double seconds = 0; // per battle
        double shots = 0;   // per battle
    };
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min")
                continue;
            CBest& best = this->best[run.run_name.function_name];
            best.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto shots = run.counters.find("shots/battle");
            if (shots != run.counters.end())
                best.shots = shots->second.value;
        }
    }
    // Of the benchmark of that kind ("Engine", "Reference", "DrawsOnly") and battle.
    CBest Of(const char* kind, const char* battle) const
    {
        std::string name = kind;
        name += '/';
        name += battle;
        const auto found = best.find(name);
        return found == best.end() ? CBest() : found->second;
    }
    std::map<std::string, CBest> best;
};

double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

void Repeated(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics("min", Fastest);
}

} // namespace

BENCHMARK_CAPTURE(Engine, example, Battle::Example)->Apply(Repeated);
BENCHMARK_CAPTURE(Reference, example, Battle::Example)->Apply(Repeated);
BENCHMARK_CAPTURE(DrawsOnly, example, Battle::Example)->Apply(Repeated);
BENCHMARK_CAPTURE(Engine, large, Battle::Large)->Apply(Repeated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, large, Battle::Large)->Apply(Repeated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawsOnly, large, Battle::Large)->Apply(Repeated)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    for (const char* battle : {"example", "large"}) {
        const CSummaryReporter::CBest engine = reporter.Of("Engine", battle);
        const CSummaryReporter::CBest literal = reporter.Of("Reference", battle);
        const CSummaryReporter::CBest draws = reporter.Of("DrawsOnly", battle);
        if (engine.seconds > 0 && literal.seconds > 0 && draws.seconds > 0)
            std::printf("%-8s %8.0f battles/s, %6.2f M shots/s: %.2fx as fast as the literal rules, "
                        "%.2fx the time of its draws alone\n",
                        battle, 1 / engine.seconds, engine.shots / engine.seconds / 1e6,
                        literal.seconds / engine.seconds, engine.seconds / draws.seconds);
    }

    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t signature = suite::SuiteSignature(kExample, [](CBattle& battle) { battle.Fight(); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("signature %016" PRIx64 " of the battle suite (%.3f s)\n", signature, seconds);
    return 0;
}
