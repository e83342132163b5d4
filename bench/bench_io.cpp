// Reading and writing battle files: the reader against the lines of the same text
// alone (what parsing costs beyond finding the lines), and the writer, for battles
// from 500 to 10 000 groups, unfought and with the figures of battles in every row.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "bench/benchbattles.h"
#include "bench/summaryreporter.h"
#include "random/battlerandom.h"
#include "textio/linereader.h"
#include "textio/messagetext.h"
#include "textio/reader.h"
#include "textio/writer.h"

namespace {

using bench::CSummaryReporter;

// A battle of a shape of the fights' benchmarks, unfought or after some seeded battles,
// and its file.
struct CFile {
    std::string name;
    std::string description;
    std::unique_ptr<CBattle> battle;
    std::string text;
};

std::string Written(const CBattle& battle)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&bytes, &size);
    WriteBattle(battle, memory);
    std::fclose(memory);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

CBattleRandom& Random()
{
    static CBattleRandom random;
    return random;
}

std::vector<CFile>& Files()
{
    static std::vector<CFile> files = [] {
        std::vector<CFile> made;
        struct CChoice {
            const char* shape;
            int battles;
        };
        for (const CChoice choice : {CChoice{"g500", 0}, CChoice{"g500", 20}, CChoice{"g10000", 0},
                                     CChoice{"g10000Mixed", 0}, CChoice{"g10000", 2}})
            for (const bench::CShape& shape : bench::Shapes()) {
                if (shape.name != std::string(choice.shape))
                    continue;
                CFile file{std::string(shape.name) + (choice.battles > 0 ? "Fought" : ""),
                           std::string(shape.description) + (choice.battles > 0 ? ", fought" : ""),
                           bench::Build(shape, Random()), {}};
                for (int b = 0; b < choice.battles; ++b)
                    file.battle->FightSeeded(1);
                file.text = Written(*file.battle);
                made.push_back(std::move(file));
            }
        return made;
    }();
    return files;
}

void Count(benchmark::State& state, const CFile& file)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.text.size()));
}

void Read(benchmark::State& state, const CFile& file)
{
    for (auto _ : state) {
        CBattle battle(Random());
        ReadBattleText(battle, file.text, file.name, CStderrMessageSink::Instance());
        benchmark::DoNotOptimize(battle.Races().raceCount);
    }
    Count(state, file);
}

// The floor of reading: the lines of the text found and nothing done with them.
void Lines(benchmark::State& state, const CFile& file)
{
    for (auto _ : state) {
        std::string buffer = file.text;
        CLineReader lines(fmemopen(buffer.data(), buffer.size(), "rb"), file.name, CStderrMessageSink::Instance());
        std::string line;
        std::size_t count = 0;
        while (lines.Next(line))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    Count(state, file);
}

void Write(benchmark::State& state, const CFile& file)
{
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state)
        WriteBattle(*file.battle, out);
    std::fclose(out);
    Count(state, file);
}

void Register()
{
    for (const CFile& file : Files())
        for (const auto& [kind, run] :
             {std::pair{"Read", &Read}, std::pair{"Lines", &Lines}, std::pair{"Write", &Write}})
            benchmark::RegisterBenchmark((std::string(kind) + "/" + file.name).c_str(),
                                         [run, &file](benchmark::State& state) { run(state, file); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->ComputeStatistics("min", bench::Fastest);
}

// Per file: its size, the best times of reading and writing it, and reading against
// finding its lines alone.
void PrintSummary(const CSummaryReporter& reporter)
{
    std::printf("\n%-36s %9s %9s %9s %9s %9s %8s\n", "battle file", "KiB", "read ms", "MiB/s", "lines ms",
                "x lines", "write ms");
    for (const CFile& file : Files()) {
        const double read = reporter.Of("Read", file.name).seconds;
        const double lines = reporter.Of("Lines", file.name).seconds;
        const double write = reporter.Of("Write", file.name).seconds;
        if (read <= 0 || lines <= 0 || write <= 0)
            continue;
        const double size = static_cast<double>(file.text.size());
        std::printf("%-36s %9.0f %9.3f %9.1f %9.3f %8.2fx %8.3f\n", file.description.c_str(), size / 1024,
                    read * 1e3, size / read / (1 << 20), lines * 1e3, read / lines, write * 1e3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, Register, PrintSummary);
}
