#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "fuzz/battle_file_check.h"
#include "tests/testutil.h"

namespace {

// The fuzz target's checks over its seed corpus; a failing check ends the program with
// its reason.
TEST(FuzzCorpus, EverySeedPassesTheBattleFileChecks)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SKIRMA_FUZZ_CORPUS)) {
        const std::string bytes = ReadTestFile(entry.path().string());
        std::printf("checking %s\n", entry.path().filename().c_str());
        CheckBattleFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                        TestDir().string());
        ++seeds;
    }
    EXPECT_GT(seeds, 5);
}

} // namespace
