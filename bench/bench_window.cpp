#include <QApplication>
#include <QEventLoop>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>

#include "app/batchdriver.h"
#include "battle/battle.h"
#include "bench/benchbattles.h"
#include "bench/benchwindow.h"
#include "runs/batchrunner.h"

namespace bench {

namespace {

constexpr int kBattles = 20000; // the most a batch of the window holds

const CShape& Example()
{
    for (const CShape& shape : Shapes())
        if (std::string(shape.name) == "example")
            return shape;
    return Shapes().front();
}

// One batch a benchmark iteration; the statistics are cleared between batches.
template <class FightBatch> void Batches(benchmark::State& state, FightBatch fight)
{
    CBattleRandom random;
    const auto battle = Build(Example(), random);
    for (auto _ : state) {
        fight(*battle);
        state.PauseTiming();
        battle->ClearStatistics();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBattles);
    state.counters["battles"] = kBattles;
}

void Window(benchmark::State& state, bool allCores)
{
    QWidget mainWindow;
    mainWindow.show();
    CBatchDriver driver([&mainWindow] { return &mainWindow; });
    driver.SetAllCores(allCores);
    Batches(state, [&](CBattle& battle) {
        QEventLoop loop;
        driver.Start(kBattles, battle, [&loop] { loop.quit(); });
        loop.exec();
    });
}

void Runner(benchmark::State& state, bool allCores)
{
    Batches(state, [allCores](CBattle& battle) {
        int shown = 0;
        const auto progress = [&shown](int fought) { shown = fought; };
        if (allCores)
            CBatchRunner(battle, kBattles, CBatchDriver::kSeed, 0).Run(progress);
        else
            CBatchRunner(battle, kBattles).Run(progress);
        benchmark::DoNotOptimize(shown);
    });
}

} // namespace

CWindowBenchmarks::CWindowBenchmarks(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc, argv);
    for (const bool allCores : {false, true}) {
        const std::string mode = allCores ? "/cores" : "/classic";
        using Function = void (*)(benchmark::State&, bool);
        const std::pair<const char*, Function> kinds[] = {{"Window", Window}, {"Runner", Runner}};
        for (const auto& [kind, function] : kinds)
            benchmark::RegisterBenchmark((std::string(kind) + mode).c_str(), function, allCores)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                // A batch lasts a tenth of a second on one core and a hundredth on every
                // core, and a shared machine moves one by more than the window costs.
                ->Repetitions(allCores ? 40 : 15)
                ->DisplayAggregatesOnly(true)
                ->ComputeStatistics("min", Fastest);
    }
}

CWindowBenchmarks::~CWindowBenchmarks() = default;

void CWindowBenchmarks::PrintSummary(const CSummaryReporter& reporter) const
{
    std::printf("\nbatches of %d battles of the example in the window (real driver, offscreen)\n"
                "%-30s %12s %12s %10s %s\n",
                kBattles, "batch", "window b/s", "runner b/s", "window", "of batches");
    for (const char* mode : {"classic", "cores"}) {
        const CSummaryReporter::CBest window = reporter.Of("Window", mode);
        const CSummaryReporter::CBest runner = reporter.Of("Runner", mode);
        // The median batch of each: the fastest is a lucky one, and on a shared machine
        // two lucky batches compare less well than two typical ones.
        const bool median = window.medianSeconds > 0 && runner.medianSeconds > 0;
        const double windowSeconds = median ? window.medianSeconds : window.seconds;
        const double runnerSeconds = median ? runner.medianSeconds : runner.seconds;
        if (windowSeconds > 0 && runnerSeconds > 0)
            std::printf("%-30s %12.1f %12.1f %9.3fx %s\n", mode, 1 / windowSeconds, 1 / runnerSeconds,
                        windowSeconds / runnerSeconds, median ? "median" : "fastest");
    }
}

} // namespace bench
