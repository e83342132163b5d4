#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/battle.h"
#include "bench/benchbattles.h"
#include "bench/duelbyhand.h"
#include "bench/plainfight.h"
#include "bench/summaryreporter.h"
#include "engine/combatengine.h"
#include "engine/combatsetup.h"
#include "random/battlerandom.h"
#include "random/seededstream.h"
#include "results/statistics.h"
#include "runs/batchrunner.h"
#include "tests/battle_suite.h"
#include "tests/literal_fight.h"
#if defined(SKIRMA_BENCH_WINDOW)
#include "bench/benchwindow.h"
#endif

namespace {

using bench::CSummaryReporter;
using bench::Fastest;

Counter ShotsFired(const CBattle& battle)
{
    Counter shots = 0;
    for (const CRaceStatistics& race : battle.Statistics().races)
        for (const CGroupStatistics& group : race.groups)
            shots += group.shotsFired;
    return shots;
}

// How many draws a battle of the shape makes on average, from the steps of the generator.
double DrawsPerBattle(const bench::CShape& shape)
{
    CBattleRandom random;
    const auto battle = bench::Build(shape, random);
    const int battles = shape.Slow() ? 1 : 5;
    for (int i = 0; i < battles; ++i)
        battle->Fight();
    std::uint32_t state = 1;
    double draws = 0;
    while (state != random.state) {
        CBattleRandom::Step(state);
        ++draws;
    }
    return draws / battles;
}

// Fights battles of the shape with the given implementation; reports battles and shots per
// second. Statistics are cleared now and then so that the history does not grow without end.
// Of a slow shape few battles are timed, and their lengths spread widely: every one is the
// battle from the generator state 1, the one the literal rules and the floor are timed on.
template <class Fight>
void RunBattles(benchmark::State& state, const bench::CShape& shape, CBattle& battle, Fight fight)
{
    CBattleRandom& random = battle.Random();
    Counter shots = 0;
    int sinceClear = 0;
    for (auto _ : state) {
        if (shape.Slow())
            random.state = 1;
        fight(battle);
        if (++sinceClear == 1000) {
            shots += ShotsFired(battle);
            battle.ClearStatistics();
            sinceClear = 0;
        }
    }
    shots += ShotsFired(battle);
    state.SetItemsProcessed(state.iterations());
    state.counters["shots/battle"] =
        benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}

void Engine(benchmark::State& state, const bench::CShape& shape)
{
    CBattleRandom random;
    const auto battle = bench::Build(shape, random);
    RunBattles(state, shape, *battle, [](CBattle& fought) { fought.Fight(); });
}

void Literal(benchmark::State& state, const bench::CShape& shape)
{
    CBattleRandom random;
    const auto battle = bench::Build(shape, random);
    RunBattles(state, shape, *battle, [](CBattle& fought) { LiteralFight(fought); });
}

// The battles of the plain fight that are checked against the engine's before it is timed.
int BattlesChecked(const bench::CShape& shape)
{
    return shape.Slow() ? 1 : 200;
}

// The plain implementation of the rules, once it has fought the engine's battles draw
// for draw; its outcome is recorded as the engine's is.
void Plain(benchmark::State& state, const bench::CShape& shape)
{
    CBattleRandom random;
    const auto battle = bench::Build(shape, random);
    const CCombatSetup& setup = battle->CombatSetup();
    if (!bench::FightsAsTheEngine(setup, battle->Races(), 1, BattlesChecked(shape))) {
        state.SkipWithError("the plain fight fights other battles than the engine");
        return;
    }
    bench::CPlainFight plain(setup, battle->Races());
    RunBattles(state, shape, *battle, [&](CBattle& fought) {
        CClassicStream stream{fought.Random().state};
        const CBattleOutcome& outcome = plain.Fight(stream);
        fought.Random().state = stream.state;
        fought.RecordBattle(setup.groupSlots, outcome.length, outcome.left.data(), outcome.counts.data());
    });
}

// What the engine works out from the forces before a battle, alone.
void Setup(benchmark::State& state, const bench::CShape& shape)
{
    CBattleRandom random;
    const auto battle = bench::Build(shape, random);
    for (auto _ : state) {
        const CCombatSetup setup(battle->Races());
        benchmark::DoNotOptimize(setup.count);
    }
    state.SetItemsProcessed(state.iterations());
}

// A battle fought from a set-up made for it, as after every change of the forces.
void Uncached(benchmark::State& state, const bench::CShape& shape)
{
    CBattleRandom random;
    const auto battle = bench::Build(shape, random);
    CCombatEngine engine;
    CClassicStream stream{1};
    for (auto _ : state) {
        const CCombatSetup setup(battle->Races());
        benchmark::DoNotOptimize(engine.Fight(setup, stream).length);
    }
    state.SetItemsProcessed(state.iterations());
}

// A seeded batch of the shape on a number of threads (0: one per core); a battle's time
// is the batch's wall-clock time over its battles.
void Parallel(benchmark::State& state, const bench::CShape& shape, int battles)
{
    CBattleRandom random;
    const auto battle = bench::Build(shape, random);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CBatchRunner(*battle, battles, 1, threads).Run();
        state.PauseTiming();
        battle->ClearStatistics();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * battles);
    state.counters["battles"] = battles;
}

// The machine's own limit for a seeded batch: the same battles fought on as many threads
// (0: one per core), each into statistics of its own that are never added together, with
// nothing shared but the set-up. What a batch on worker threads loses beyond this is the
// runner's.
void Independent(benchmark::State& state, const bench::CShape& shape, int battles)
{
    CBattleRandom random;
    const auto battle = bench::Build(shape, random);
    const CCombatSetup& setup = battle->CombatSetup();
    const int threads = state.range(0) > 0
                            ? static_cast<int>(state.range(0))
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Battles a thread takes at a time: about sixty takes a thread, so that none waits
    // long for the last, and one at a time where battles are few and long.
    const int taken = std::max(1, battles / (threads * 64));
    for (auto _ : state) {
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                CCombatEngine engine;
                CBattleStatistics statistics;
                statistics.Start(battle->Races());
                for (int first = next.fetch_add(taken); first < battles; first = next.fetch_add(taken)) {
                    for (int k = first; k < std::min(first + taken, battles); ++k) {
                        CSeededStream stream(1, static_cast<std::uint64_t>(k));
                        const CBattleOutcome& outcome = engine.Fight(setup, stream);
                        statistics.Record(setup.groupSlots, outcome.length, outcome.left.data(),
                                          outcome.counts.data());
                    }
                }
                benchmark::DoNotOptimize(statistics.battleCount);
            });
        }
        for (std::thread& worker : workers)
            worker.join();
    }
    state.SetItemsProcessed(state.iterations() * battles);
    state.counters["battles"] = battles;
}

// The floor that the rules set: the draws of a battle, each reduced modulo a number by
// a multiplication with its reciprocal, and nothing else.
void Floor(benchmark::State& state, const bench::CShape& shape)
{
    const long draws = std::lround(DrawsPerBattle(shape));
    std::uint32_t divisor = 20000;
    benchmark::DoNotOptimize(divisor);
    const std::uint32_t reciprocal = ~std::uint32_t{0} / divisor + 1;
    std::uint32_t random = 1;
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (long i = 0; i < draws; ++i) {
            const std::uint32_t scaled = reciprocal * static_cast<std::uint32_t>(CBattleRandom::Step(random));
            sum += static_cast<std::uint32_t>((std::uint64_t{scaled} * divisor) >> 32);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["draws/battle"] = static_cast<double>(draws);
}

// The shape that the duel by hand fights.
const bench::CShape& Duel()
{
    const std::vector<bench::CShape>& shapes = bench::Shapes();
    return *std::find_if(shapes.begin(), shapes.end(),
                         [](const bench::CShape& shape) { return shape.build == bench::BuildDuel; });
}

// The duel by hand, once it has fought the engine's battles, draw for draw.
void DuelByHand(benchmark::State& state)
{
    CBattleRandom random;
    const auto battle = bench::Build(Duel(), random);
    const CCombatSetup& setup = battle->CombatSetup();
    const auto kills = [&](int p) {
        return setup.KillThreshold(setup.fighters[p].attackerClass, setup.fighters[1 - p].targetClass);
    };
    const bench::CDuelByHand duel(setup.startLeft[0], setup.startLeft[1], kills(0), kills(1));
    CCombatEngine engine;
    CClassicStream stream{1};
    std::uint32_t byHand = 1;
    for (int i = 0; i < 200; ++i) {
        const CBattleOutcome& outcome = engine.Fight(setup, stream);
        const bench::CDuelByHand::CLeft left = duel.Fight(byHand);
        if (byHand != stream.state || left.first != outcome.left[0] || left.second != outcome.left[1]) {
            state.SkipWithError("the duel by hand fights other battles than the engine");
            return;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(duel.Fight(byHand));
    state.SetItemsProcessed(state.iterations());
}

int Repetitions(bench::CPace pace)
{
    switch (pace) {
    case bench::CPace::Quick:
        return 5;
    case bench::CPace::Slow:
        return 3;
    case bench::CPace::Lengthy:
        return 2;
    }
    return 1;
}

void Register()
{
    using Function = void (*)(benchmark::State&, const bench::CShape&);
    // The plain fight beside the engine, so that both meet the same load of a shared machine.
    const std::pair<const char*, Function> kinds[] = {{"Engine", Engine},   {"Plain", Plain},
                                                      {"Literal", Literal}, {"Floor", Floor},
                                                      {"Setup", Setup},     {"Uncached", Uncached}};
    for (const bench::CShape& shape : bench::Shapes()) {
        for (const auto& [kind, function] : kinds) {
            if ((function == Literal && !shape.literal) ||
                (function == Uncached && shape.pace == bench::CPace::Lengthy))
                continue;
            auto* benchmark =
                benchmark::RegisterBenchmark((std::string(kind) + '/' + shape.name).c_str(), function, shape)
                    ->Unit(benchmark::kMicrosecond);
            // The literal rules take half a minute for a battle of ten thousand groups.
            if (shape.Slow() && (function == Literal || function == Uncached))
                benchmark->Iterations(1)->Repetitions(1);
            else
                benchmark->Repetitions(Repetitions(shape.pace))
                    ->DisplayAggregatesOnly(true)
                    ->ComputeStatistics("min", Fastest);
        }
    }
    benchmark::RegisterBenchmark((std::string("ByHand/") + Duel().name).c_str(), DuelByHand)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true)
        ->ComputeStatistics("min", Fastest);
}

// The shapes whose seeded batches are timed on 1, 2, 4, 8 and all cores, and the battles
// of a batch: enough for every thread to fight many.
struct CParallelBatch {
    const char* shape;
    int battles;
};
constexpr CParallelBatch kParallelBatches[] = {{"example", 600000}, {"large", 1440}};
constexpr int kThreadCounts[] = {1, 2, 4, 8, 0};

void RegisterParallel()
{
    for (const CParallelBatch& batch : kParallelBatches) {
        for (const bench::CShape& shape : bench::Shapes()) {
            if (std::string(shape.name) != batch.shape)
                continue;
            using Batch = void (*)(benchmark::State&, const bench::CShape&, int);
            const std::pair<const char*, Batch> kinds[] = {{"Parallel/", Parallel},
                                                           {"Independent/", Independent}};
            // The runner and its control side by side for each number of threads, so
            // that both meet the same load of a shared machine.
            for (const int threads : kThreadCounts)
                for (const auto& [kind, function] : kinds)
                    benchmark::RegisterBenchmark((std::string(kind) + shape.name).c_str(), function, shape,
                                                 batch.battles)
                        ->Arg(threads)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->Iterations(1)
                        ->Repetitions(3)
                        ->DisplayAggregatesOnly(true)
                        ->ComputeStatistics("min", Fastest);
        }
    }
}

void PrintParallelSummary(const CSummaryReporter& reporter)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::printf("\nseeded batches on worker threads (%d cores); independent: the same battles on as many\n"
                "threads that share nothing, the machine's own limit\n"
                "%-30s %8s %12s %10s %11s %12s %10s\n",
                cores, "battle", "threads", "battles/s", "speed-up", "per thread", "independent", "of it");
    for (const CParallelBatch& batch : kParallelBatches) {
        const CSummaryReporter::CBest alone = reporter.Of("Parallel", batch.shape, "1");
        for (const int threads : kThreadCounts) {
            const CSummaryReporter::CBest best =
                reporter.Of("Parallel", batch.shape, std::to_string(threads));
            const CSummaryReporter::CBest independent =
                reporter.Of("Independent", batch.shape, std::to_string(threads));
            if (best.seconds <= 0 || alone.seconds <= 0)
                continue;
            const int used = threads == 0 ? cores : threads;
            const double speedUp = alone.seconds / best.seconds;
            std::printf("%-30s %8d %12.1f %9.2fx %10.2f", batch.shape, used, 1 / best.seconds, speedUp,
                        speedUp / used);
            if (independent.seconds > 0)
                std::printf(" %11.2fx %9.2f", alone.seconds / independent.seconds,
                            independent.seconds / best.seconds);
            std::printf("\n");
        }
    }
}

// Per shape: battles per second and draws per battle of the engine, and the engine's time
// against the floor of independent draws, against the duel by hand's time per draw (the
// floor of draws that depend on each other, as a battle's do), against the plain
// implementation and the literal rules for the same battles (the ratios of times are
// those of times per draw: the draws are the same), and the share of its set-up.
void PrintSummary(const CSummaryReporter& reporter)
{
    const bench::CShape& duel = Duel();
    const CSummaryReporter::CBest byHand = reporter.Of("ByHand", duel.name);
    const double duelDraws = reporter.Of("Floor", duel.name).draws;
    const double byHandPerDraw = duelDraws > 0 ? byHand.seconds / duelDraws : 0;
    std::printf("\n%-32s %11s %12s %9s %9s %9s %9s %7s\n", "battle", "battles/s", "draws", "x floor",
                "x by hand", "/ plain", "/ literal", "setup");
    for (const bench::CShape& shape : bench::Shapes()) {
        const CSummaryReporter::CBest engine = reporter.Of("Engine", shape.name);
        const CSummaryReporter::CBest plain = reporter.Of("Plain", shape.name);
        const CSummaryReporter::CBest literal = reporter.Of("Literal", shape.name);
        const CSummaryReporter::CBest floor = reporter.Of("Floor", shape.name);
        const CSummaryReporter::CBest setup = reporter.Of("Setup", shape.name);
        const CSummaryReporter::CBest uncached = reporter.Of("Uncached", shape.name);
        if (engine.seconds <= 0)
            continue;
        std::printf("%-32s %11.1f", shape.description, 1 / engine.seconds);
        const auto ratio = [](double time, double other) {
            if (time > 0 && other > 0)
                std::printf(" %8.2fx", time / other);
            else
                std::printf(" %9s", "-");
        };
        if (floor.draws > 0) {
            std::printf(" %12.4g", floor.draws);
            ratio(engine.seconds, floor.seconds);
            ratio(engine.seconds / floor.draws, byHandPerDraw);
        } else {
            std::printf(" %12s %9s %9s", "-", "-", "-");
        }
        ratio(engine.seconds, plain.seconds);
        ratio(engine.seconds, literal.seconds);
        if (setup.seconds > 0 && uncached.seconds > 0)
            std::printf(" %6.1f%%", 100 * setup.seconds / uncached.seconds);
        std::printf("\n");
    }
    const CSummaryReporter::CBest floor = reporter.Of("Floor", duel.name);
    const CSummaryReporter::CBest engine = reporter.Of("Engine", duel.name);
    if (byHand.seconds > 0 && floor.seconds > 0 && engine.seconds > 0)
        std::printf("%s, by hand (its two groups' counts in a loop of their own): %.2fx floor;"
                    " the engine %.2fx of it\n",
                    duel.description, byHand.seconds / floor.seconds, engine.seconds / byHand.seconds);
    std::printf("x floor: the engine's time over the independent draws'; x by hand: its time per draw over"
                " the duel by hand's;\n/ plain, / literal: its time over theirs for the same battles\n");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Register();
    RegisterParallel();
#if defined(SKIRMA_BENCH_WINDOW)
    const bench::CWindowBenchmarks window(argc, argv);
#endif
    CSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    PrintParallelSummary(reporter);
#if defined(SKIRMA_BENCH_WINDOW)
    window.PrintSummary(reporter);
#endif

    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t signature =
        suite::SuiteSignature(SKIRMA_EXAMPLES "/skirmish.txt", [](CBattle& battle) { battle.Fight(); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("signature %016" PRIx64 " of the battle suite (%.3f s)\n", signature, seconds);
    return 0;
}
