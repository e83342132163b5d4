#include <benchmark/benchmark.h>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "battle_suite.h"
#include "cbattle.h"
#include "random.h"
#include "reference_fight.h"

namespace {

const char* const kExample = SKIRMA_EXAMPLES "/skirmish.txt";

enum class Battle { Example, Large };

std::unique_ptr<CBattle> Build(Battle which)
{
    auto battle = std::make_unique<CBattle>();
    if (which == Battle::Example)
        battle->ReadBattleFile(kExample);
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
        battle->Fight(0, "");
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
    state.counters["battles/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["shots/s"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
}

void Engine(benchmark::State& state, Battle which)
{
    RunBattles(state, which, [](CBattle& battle) { battle.Fight(0, ""); });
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

// Keeps the time per battle of every run for the ratios printed at the end.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> seconds;
};

} // namespace

BENCHMARK_CAPTURE(Engine, example, Battle::Example);
BENCHMARK_CAPTURE(Reference, example, Battle::Example);
BENCHMARK_CAPTURE(DrawsOnly, example, Battle::Example);
BENCHMARK_CAPTURE(Engine, large, Battle::Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, large, Battle::Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawsOnly, large, Battle::Large)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    for (const char* battle : {"example", "large"}) {
        const auto time = [&](const char* kind) {
            const auto found = reporter.seconds.find(std::string(kind) + "/" + battle);
            return found == reporter.seconds.end() ? 0.0 : found->second;
        };
        if (time("Engine") > 0 && time("Reference") > 0 && time("DrawsOnly") > 0)
            std::printf("%-8s engine %.2fx faster than the literal rules, %.2fx the time of its draws alone\n",
                        battle, time("Reference") / time("Engine"), time("Engine") / time("DrawsOnly"));
    }

    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t signature = suite::SuiteSignature(kExample, [](CBattle& battle) { battle.Fight(0, ""); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("signature %016" PRIx64 " of the battle suite (%.3f s)\n", signature, seconds);
    return 0;
}
