#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "battle/battle.h"
#include "forces/valuelimit.h"
#include "fuzz/battle_file_check.h"
#include "fuzz/command_line_check.h"
#include "fuzz/scratchfolder.h"
#include "random/battlerandom.h"
#include "tests/battle_suite.h"
#include "tests/recordingsink.h"
#include "tests/testutil.h"

namespace {

// Runs a fuzz target's checks over every seed of its corpus; a failing check ends the
// program with its reason. The number of seeds.
int CheckEverySeed(const char* corpus, void (*check)(const std::uint8_t*, std::size_t, const std::string&))
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = ReadTestFile(entry.path().string());
        std::printf("checking %s\n", entry.path().filename().c_str());
        check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), TestDir().string());
        ++seeds;
    }
    return seeds;
}

// Fixtures of every reading fault among the seeds.
TEST(FuzzCorpus, EverySeedPassesTheBattleFileChecks)
{
    EXPECT_GT(CheckEverySeed(SKIRMA_FUZZ_CORPUS, CheckBattleFile), 5);
}

// Sweeps of every field, names that are not UTF-8, numbers of every spelling, refused
// command lines.
TEST(FuzzCorpus, EverySeedPassesTheCommandLineChecks)
{
    EXPECT_GE(CheckEverySeed(SKIRMA_FUZZ_CLI_CORPUS, CheckCommandLine), 4);
}

// A fuzzing process that ended without its destructors leaves its folder to the next
// one, which removes the folders of every process that no longer runs, and no other.
TEST(FuzzCorpus, ScratchFoldersOfEndedProcessesAreRemoved)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::filesystem::path temp = TestDir() / "temp";
    const std::string ended = "skirma-fuzz-" + std::to_string(child) + "-aB3xYz";
    const std::string running = "skirma-fuzz-" + std::to_string(getpid()) + "-aB3xYz";
    const std::vector<std::string> kept = {running, "skirma-fuzz-Q1w2E3",
                                           "skirma-fuzz-" + std::to_string(child),
                                           "other-" + std::to_string(child) + "-aB3xYz"};
    for (const std::string& name : kept)
        std::filesystem::create_directories(temp / name);
    std::filesystem::create_directories(temp / ended / "inner");
    WriteTestFile("temp/" + ended + "/inner/save.txt", "left by a crash");

    scratch::RemoveFoldersOfEndedProcesses(temp);
    EXPECT_FALSE(std::filesystem::exists(temp / ended));
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(temp / name)) << name;
}

// Generated battles whose numbers a file shows exactly come back from it as they were,
// and stay so. A file holds no negative number of ships (the reader reads one as 0), so
// the generated battles' groups of -1 ships are made empty first.
TEST(RoundTrip, GeneratedBattlesComeBackAsTheyWere)
{
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        CBattleRandom generator;
        CBattle battle(generator);
        suite::BuildRandom(battle, seed);
        const CRaceTable& table = battle.Races();
        for (int r = 0; r < table.raceCount; ++r)
            for (int g = 0; g < table.races[r]->groupCount; ++g) {
                const CGroup& group = *table.races[r]->groups[g];
                CGroupValues emptied = group.Values();
                emptied.ships = std::max(emptied.ships, 0);
                battle.SetGroup(r, g, emptied, group.defence);
            }
        EXPECT_EQ(CheckRoundTrip(battle, TestDir().string()), ForcesText(battle)) << "seed " << seed;
    }
    CBattleRandom generator;
    CBattle large(generator);
    suite::BuildLarge(large);
    EXPECT_EQ(CheckRoundTrip(large, TestDir().string()), ForcesText(large));
}

// Numbers of every magnitude that a file holds, with more digits than it shows: rounded
// once by the first file, then stable, up to the largest that a file holds.
TEST(RoundTrip, NumbersOfEveryMagnitudeAreStableOnceWritten)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-6, 14);
    const auto number = [&] { return mantissa(random) * std::pow(10.0, exponent(random)); };
    for (int round = 0; round < 50; ++round) {
        CRecordingMessageSink quiet;
        CBattleRandom generator;
        CBattle battle(generator);
        const int zorg = *battle.AddRace("Zorg", quiet);
        battle.AddRace("Xan", quiet);
        for (int d = 0; d < 4; ++d) {
            const std::string name = suite::Numbered('D', d);
            battle.AddShipType({name, "Zorg", number(), d, number(), number(), number()});
            battle.CreateGroup(zorg, {d, name, number(), number(), number(), number(), "COL", number()},
                               quiet);
        }
        battle.AddShipType({"Edge", "Xan", MAX_VALUE_MAGNITUDE, 1, -MAX_VALUE_MAGNITUDE,
                            std::nextafter(MAX_VALUE_MAGNITUDE, 0.0), 999999999999999.99});
        CheckRoundTrip(battle, TestDir().string());
    }
}

} // namespace
