#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/testutil.h"
#include "textio/linereader.h"
#include "textio/reader.h"
#include "textio/scanning.h"

namespace {

struct CRun {
    int status = -1; // the exit status; -1 when a signal ended it
    std::string err;
    long maxResidentKiB = 0;
};

// Runs skirma-cli (without sanitizers) with the arguments in a child process whose
// address space is limited to the given bytes (none for 0), standard output to
// /dev/null, standard error kept.
CRun PlainCli(const std::vector<std::string>& arguments, rlim_t addressSpace = 0)
{
    const std::string errPath = (TestDir() / "plain.err").string();
    const pid_t child = fork();
    if (child == 0) {
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(SKIRMA_PLAIN_CLI)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(SKIRMA_PLAIN_CLI, argv.data());
        _exit(127);
    }
    CRun run;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadTestFile(errPath);
    run.maxResidentKiB = usage.ru_maxrss;
    return run;
}

// A battle file of two races with the given number of groups each.
std::string GroupsFile(const std::string& name, int groups)
{
    std::string text =
        "Zorg Ship Types\nDrone 1 1 1 1 0\n\nXan Ship Types\nRaider 1 1 1 1 0\n\nZorg Groups\n";
    for (int i = 0; i < groups; ++i)
        text += "1 Drone 1 1 1 1\n";
    text += "\nXan Groups\n";
    for (int i = 0; i < groups; ++i)
        text += "1 Raider 1 1 1 1\n";
    return WriteTestFile(name, text);
}

// Memory that runs out while a large file is read ends the program as a checked
// allocation does: the out-of-memory report and status 1, no abort.
TEST(OutOfMemory, ReadingALargeFileEndsWithTheReport)
{
    const std::string file = GroupsFile("many-groups.txt", 100000);
    EXPECT_EQ(PlainCli({file, "--save", "/dev/null"}).status, 0) << "enough memory";
    const CRun run = PlainCli({file, "--save", "/dev/null"}, rlim_t{40} << 20);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string report = "skirma-cli: " + file + ": out of memory: Cannot allocate memory\n";
    EXPECT_TRUE(run.err == report || run.err.starts_with("Out of memory at ")) << run.err;
}

// A battle of two races at war, each of one design and that many groups of 3 ships.
std::string WarOfGroups(const std::string& name, int groupsPerRace)
{
    std::string text = "At War\nZorg War Xan\nXan War Zorg\n\nZorg Ship Types\nGun 1 1 1 1 0\n\n"
                       "Xan Ship Types\nGun 1 1 1 1 0\n";
    for (const char* race : {"Zorg", "Xan"}) {
        text += std::string("\n") + race + " Groups\n";
        for (int i = 0; i < groupsPerRace; ++i)
            text += "3 Gun 1 1 1 0\n";
    }
    return WriteTestFile(name, text);
}

// Memory that runs out in a batch on worker threads, while a report is built, while a
// report is read for a merge or while exact odds are computed ends with a message that
// names the file, or says what ran out, and status 1 (3: no exact odds), never an
// abort; the target keeps its bytes and no temporary is left beside it.
TEST(OutOfMemory, EndsWithAMessageAndLeavesTheTargetAsItWas)
{
    const std::string war = WarOfGroups("war-400k.txt", 200000);
    const std::string exact = WriteTestFile("exact.txt", "At War\nZorg War Xan\nXan War Zorg\n\n"
                                                         "Zorg Ship Types\nGun 1 1 1 1 0\nTank 1 1 1 3 0\n\n"
                                                         "Xan Ship Types\nGun 1 1 1 1 0\n\nZorg Groups\n"
                                                         "20 Gun 1 1 1 0\n20 Tank 1 1 1 0\n\n"
                                                         "Xan Groups\n40 Gun 1 1 1 0\n");
    const std::string outOfMemory = ": out of memory: Cannot allocate memory\n";
    const struct {
        const char* what;
        std::vector<std::string> arguments; // "TARGET" stands for the target
        rlim_t megabytes;
        int status;
        std::string message;
    } cases[] = {
        {"a batch on 8 workers",
         {war, "--seed", "1", "--threads", "8", "--fight", "16", "--save", "TARGET"},
         600,
         1,
         "skirma-cli: " + war + outOfMemory},
        {"a report", {war, "--fight", "1", "--report", "TARGET"}, 480, 1, "skirma-cli: " + war + outOfMemory},
        {"a merge", {"--merge", "TARGET", war, "/dev/zero"}, 64, 1, "skirma-cli: /dev/zero" + outOfMemory},
        {"exact odds",
         {exact, "--exact", "TARGET"},
         16,
         3,
         "skirma-cli: --exact: no exact odds: the system ran out of memory; --fight gives them from "
         "battles\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = TestDir() / c.what;
        std::filesystem::create_directories(folder);
        const std::string target = WriteTestFile(std::string(c.what) + "/target", "before\n");
        std::vector<std::string> arguments = c.arguments;
        std::replace(arguments.begin(), arguments.end(), std::string("TARGET"), target);
        const CRun run = PlainCli(arguments, c.megabytes << 20);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(ReadTestFile(target), "before\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary left";
    }
}

// The two limits together: a file of more designs and groups than a battle holds, all
// their names as long as a battle keeps, is read up to the limit; the battle, fought,
// saves as a file within the reader's limit, which reads back without a word in well
// under 1 GiB and saves the same again.
TEST(Limits, TheLargestBattleSavesAFileThatReadsBack)
{
    const std::string zorg(kMaxNameLength, 'Z'), xan(kMaxNameLength, 'X');
    const std::string drone(kMaxNameLength, 'D'), cargo(kMaxNameLength, 'C');
    std::string text = "At War\n" + zorg + " War " + xan + "\n" + xan + " War " + zorg + "\n\n";
    text +=
        zorg + " Ship Types\n" + drone + " 1 1 1 1 1\n\n" + xan + " Ship Types\n" + drone + " 1 1 1 1 1\n\n";
    const int groups = kMaxBattleRows - 2 + 3; // three beyond the limit
    for (const std::string* race : {&zorg, &xan}) {
        text += *race + " Groups\n";
        for (int i = 0; i < groups / 2 + (race == &xan ? groups % 2 : 0); ++i)
            text += "1 " + drone + " 1 1 1 1 " + cargo + " 0.5\n";
        text += "\n";
    }
    const std::string input = WriteTestFile("too-many.txt", text);
    text.clear();
    const std::string once = (TestDir() / "limit-once.txt").string();
    const std::string twice = (TestDir() / "limit-twice.txt").string();
    const std::string thrice = (TestDir() / "limit-thrice.txt").string();

    CRun run = PlainCli({input, "--fight", "1", "--save", once});
    EXPECT_EQ(run.status, 0);
    // Twelve lines of relations, designs and headings stand before the rows that fit.
    const std::string firstBeyond = std::to_string(12 + kMaxBattleRows);
    EXPECT_EQ(run.err, "skirma-cli: " + input + ": File " + input + ", line " + firstBeyond + ": " +
                           kTooManyRows + " Line: 1 " + drone + " 1 1 1 1 " + cargo + " 0.5\n");
    const auto size = std::filesystem::file_size(once);
    EXPECT_LE(size, static_cast<std::uintmax_t>(CLineReader::kMaxFileSize));
    EXPECT_GT(size, static_cast<std::uintmax_t>(CLineReader::kMaxFileSize) / 3) << "a file near the limit";

    run = PlainCli({once, "--save", twice});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "") << "every row is read back";
    EXPECT_LT(run.maxResidentKiB, 1024 * 1024) << "KiB to read and save the largest battle";
    std::printf("reading and saving a file of %ju bytes: %ld KiB\n", size, run.maxResidentKiB);
    EXPECT_EQ(PlainCli({twice, "--save", thrice}).status, 0);
    EXPECT_EQ(ReadTestFile(thrice), ReadTestFile(twice));
}

} // namespace
