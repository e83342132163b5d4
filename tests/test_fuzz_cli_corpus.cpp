#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "fuzz/command_line_check.h"
#include "tests/testutil.h"

namespace {

// The command-line fuzz target's checks over its seed corpus: sweeps of every field,
// names that are not UTF-8, numbers of every spelling, refused command lines.
TEST(FuzzCliCorpus, EverySeedPassesTheCommandLineChecks)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SKIRMA_FUZZ_CLI_CORPUS)) {
        const std::string bytes = ReadTestFile(entry.path().string());
        std::printf("checking %s\n", entry.path().filename().c_str());
        CheckCommandLine(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                         TestDir().string());
        ++seeds;
    }
    EXPECT_GE(seeds, 4);
}

} // namespace
