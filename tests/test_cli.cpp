/*
 * Runs skirma-cli with lists of arguments and checks its exit status, both output streams and the
 * files it leaves or must not leave. Expected battle files and reports are mostly made in this
 * process by the same writers, after the same battles, so that the program is compared with the
 * model; messages are compared with literal text. The exit status is 0 for a finished run, 1 for a
 * file that cannot be read or written, 2 for wrong arguments and 3 for exact odds that are
 * refused. Tests that need special surroundings, such as many savers at once, a broken pipe or a
 * terminal, fork for themselves and start the program with Exec.
 */
#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <pty.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/exactodds.h"
#include "analysis/sweep.h"
#include "base/version.h"
#include "battle/battle.h"
#include "cli/exactstoptext.h"
#include "random/battlerandom.h"
#include "tests/battlefile.h"
#include "tests/clirun.h"
#include "tests/exactbattles.h"
#include "tests/testutil.h"
#include "textio/reader.h"
#include "textio/report.h"
#include "textio/writer.h"

namespace {

// The battle most tests start from. Its Fighters are the first group of Zorg, its first race,
// which the sweep tests rely on.
const std::string kExample = SKIRMA_EXAMPLES "/skirmish.txt";

// What the writer makes of the battle after opening the file and fighting n battles,
// as the desktop program would.
std::string WrittenAfter(const std::string& file, int battles, bool (*write)(const CBattle&, std::FILE*))
{
    // The battle is opened afresh on each call and fought with the unseeded Fight, so the result
    // matches runs that give neither --seed nor --threads.
    CBattleFile opened(file);
    CBattle& battle = opened.battle;
    for (int i = 0; i < battles; ++i)
        battle.Fight();
    // Each call writes over the same file, which does no harm because the text is read back before
    // returning.
    const std::string path = Path("expected.txt");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    // The writer is a plain function pointer: WriteBattle fits as it is, and a writer with more
    // parameters can be wrapped in a lambda without captures.
    EXPECT_TRUE(write(battle, out));
    std::fclose(out);
    return ReadTestFile(path);
}

// The battle file itself, as --save should write it after that many battles.
std::string ReportOf(const std::string& file, int battles)
{
    return WrittenAfter(file, battles, WriteBattle);
}

TEST(Cli, FightAndSaveToStandardOutput)
{
    const CRun first = Cli({kExample, "--fight", "1000", "--save", "-"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "") << "no progress when standard error is no terminal";
    EXPECT_EQ(first.out, ReportOf(kExample, 1000));
    // Comparing with the writer alone would not show that the battles were counted; this does.
    EXPECT_NE(first.out.find("run against 1000 simulations"), std::string::npos);

    // Unseeded battles draw the same numbers in each run of the program, so a second run must give
    // the same bytes.
    const CRun again = Cli({kExample, "--fight", "1000", "--save", "-"});
    EXPECT_EQ(again.out, first.out);
    // A battle file alone means the same as --fight 1000 --save -, the arguments of the first run.
    const CRun withoutCommands = Cli({kExample});
    EXPECT_EQ(withoutCommands.status, 0);
    EXPECT_EQ(withoutCommands.out, first.out);
}

TEST(Cli, CommandsRunFromLeftToRight)
{
    // Ten battles are cleared to 0, the detailed one makes 1 and four more make 5 for the first
    // save; the second clear leaves 0 for the last save.
    const CRun run = Cli({kExample, "--fight", "10", "--clear", "--detailed", Path("combat.log"), "--fight",
                          "4", "--save", Path("five.txt"), "--clear", "--save", Path("none.txt")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(ReadTestFile(Path("five.txt")).find("run against 5 simulations"), std::string::npos);
    const std::string none = ReadTestFile(Path("none.txt"));
    EXPECT_NE(none.find("run against 0 simulations"), std::string::npos);
    // The section on battle lengths is left out when nothing has been fought.
    EXPECT_EQ(none.find("Battle Lengths"), std::string::npos);
    // Only the first 17 characters are compared, the line break and the heading of round 1; what
    // follows depends on the draws.
    EXPECT_EQ(ReadTestFile(Path("combat.log")).substr(0, 17), "\nCombat Round : 1");
}

// Seeded battles: the saved file is the same for every number of threads, for the same
// battles in batches of any size, and for a detailed battle in their midst; another
// seed gives other battles.
TEST(Cli, SeededBattlesSaveTheSameFileOnAnyNumberOfThreads)
{
    // The save is put behind the options given, so the file shows the battles of the whole run.
    const auto saved = [](const std::vector<std::string>& options, const std::string& name) {
        std::vector<std::string> arguments{kExample};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {"--save", Path(name)});
        const CRun run = Cli(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadTestFile(Path(name));
    };
    const std::string one = saved({"--seed", "2024", "--threads", "1", "--fight", "2000"}, "one.txt");
    EXPECT_NE(one.find("run against 2000 simulations"), std::string::npos);
    // Here --seed stands after --fight, where the run above had it before: the seed holds for the
    // whole run wherever it is given.
    for (const char* threads : {"2", "3", "8"})
        EXPECT_EQ(saved({"--fight", "2000", "--threads", threads, "--seed", "2024"}, "many.txt"), one)
            << threads;
    // 1000 and 999 battles and the detailed one make 2000. The detailed battle has to take the
    // draws of battle 2000, or the file would differ.
    EXPECT_EQ(saved({"--seed", "2024", "--fight", "1000", "--fight", "999", "--detailed", Path("last.log")},
                    "split.txt"),
              one);
    EXPECT_EQ(ReadTestFile(Path("last.log")).substr(0, 17), "\nCombat Round : 1");
    EXPECT_NE(saved({"--seed", "2025", "--fight", "2000"}, "other.txt"), one);
    // Without --seed and --threads the battles come from the classic generator, whose results
    // differ from those of seed 2024.
    EXPECT_NE(saved({"--fight", "2000"}, "classic.txt"), one);
    EXPECT_EQ(saved({"--threads", "4", "--fight", "2000"}, "seed1.txt"),
              saved({"--seed", "1", "--fight", "2000"}, "seed1b.txt"))
        << "--threads alone draws from seed 1";
}

TEST(Cli, ImportAddsTheDesignsOfTheRaces)
{
    // Vorn is known only from its relation to Zorg and has no designs, so the table expected below
    // can only come from the imported file.
    const std::string battle = WriteTestFile("vorn.txt", "At War\nVorn War Zorg\n");
    const CRun run = Cli({battle, "--import", SKIRMA_EXAMPLES "/ships.txt", "--save", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nVorn Ship Types\nN                       D     A    W      S      C\n"
                           "Picket                 2.00   1   1.50   2.00   0.00\n"
                           "Carrier               20.00   6   2.00  25.00  10.00\n"),
              std::string::npos)
        << run.out;
}

TEST(Cli, MessagesOfTheModelAreLinesOnStandardError)
{
    const std::string battle = WriteTestFile("odd.txt", "At War\nZorg Neutral Xan\n\nYour Ship Types\n");
    const CRun run = Cli({battle, "--save", Path("odd-out.txt")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "skirma-cli: " + battle + ": File " + battle +
                           ", line 2: expected War or Peace, found Neutral Line: Zorg Neutral Xan\n"
                           "skirma-cli: " +
                           battle + ": 'Your' race not specified.\n");
}

TEST(Cli, FilesThatCannotBeUsedStopTheRun)
{
    // A battle file that cannot be read stops the run before anything is written to standard
    // output.
    const std::string missing = Path("missing.txt");
    CRun run = Cli({missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "skirma-cli: " + missing + ": cannot read the battle file: No such file or directory\n");
    EXPECT_EQ(run.out, "");

    const std::string nowhere = Path("no-folder/out.txt");
    // The middle of three saves fails: the one before it stays and the one after it is not made.
    run = Cli({kExample, "--save", Path("first.txt"), "--save", nowhere, "--save", Path("third.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "skirma-cli: " + nowhere + ": cannot write the battle file: No such file or directory\n");
    // Nothing was fought before the save, so the saved file has to equal the example byte for
    // byte.
    EXPECT_EQ(ReadTestFile(Path("first.txt")), ReadTestFile(kExample)) << "what was written before stays";
    EXPECT_FALSE(std::filesystem::exists(Path("third.txt")));

    // The same missing folder as above, but the message names the combat log, so each command says
    // what it failed to write.
    run = Cli({kExample, "--detailed", nowhere});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "skirma-cli: " + nowhere + ": cannot write the combat log: No such file or directory\n");

    run = Cli({kExample, "--import", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "skirma-cli: " + missing + ": cannot read the ship data: No such file or directory\n");
}

// Saves and logs onto every kind of target, and inputs that are no battle: each failure
// names the file and the reason and stops the run with status 1.
TEST(Cli, HostileTargetsAndInputs)
{
    const std::string example = ReadTestFile(kExample);
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader is there before the save starts, as a fifo can only take the battle while
    // somebody reads it.
    CFifoReader reader(fifo);
    CRun run = Cli({kExample, "--save", fifo, "--save", "/dev/null"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(reader.Received(), example);
    // A save must write into a fifo or a device and not put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // The link's target is relative, so it is looked up in the folder of the link. The save has to
    // create the file it points to and leave the link a link.
    std::filesystem::create_symlink("made-by-link.txt", Path("dangling"));
    // Both saves go to the same output, so the text must appear twice; opening /dev/stdout anew
    // and cutting it to nothing could lose the first copy.
    run = Cli({kExample, "--save", "-", "--save", "/dev/stdout", "--save", Path("dangling")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, example + example) << "/dev/stdout is standard output, written where it stands";
    EXPECT_EQ(ReadTestFile(Path("made-by-link.txt")), example);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling")));

    // The length is given because the text holds zero bytes: without it the string would end at
    // the first one, after 8 of the 16 bytes.
    const std::string picture =
        WriteTestFile("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // Most failing cases name this file in a later save, so one check after the loop shows that
    // none of them went on.
    const std::string next = Path("never.txt");
    // The fifo has no reader by now, so saving to it must fail at once rather than wait for one.
    // /dev/zero has no end, so reading it must stop at a size limit. The picture is no failure: it
    // opens as an empty battle with a message.
    const struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{kExample, "--save", "/dev/full", "--save", next},
         1,
         "skirma-cli: /dev/full: cannot write the battle file: No space left on device\n"},
        {{kExample, "--detailed", "/dev/full", "--save", next},
         1,
         "skirma-cli: /dev/full: cannot write the combat log: No space left on device\n"},
        {{kExample, "--save", fifo, "--save", next},
         1,
         "skirma-cli: " + fifo + ": cannot write the battle file: No such device or address\n"},
        {{kExample, "--save", TestDir().string()},
         1,
         "skirma-cli: " + TestDir().string() + ": cannot write the battle file: Is a directory\n"},
        {{"/dev/zero"}, 1, "skirma-cli: /dev/zero: cannot read the battle file: File too large\n"},
        {{kExample, "--import", "/dev/zero", "--save", next},
         1,
         "skirma-cli: /dev/zero: cannot read the ship data: File too large\n"},
        {{picture, "--save", "-"},
         0,
         "skirma-cli: " + picture + ": File " + picture +
             " holds no battle: no race, ship design or group was found.\n"},
    };
    for (const Case& c : cases) {
        run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_FALSE(std::filesystem::exists(next)) << "a failure stops the run";
    // The picture has to stay the last case, as this looks at the output of the last run.
    EXPECT_NE(run.out.find("run against 0 simulations"), std::string::npos) << "the empty battle is saved";
}

// 200 saves at once onto one writable file in a folder that the savers may not write
// (root without the power to pass folder permissions, when the tests run as root), of
// the battle after 0 to 9 battles, five times over: they follow each other, so the
// file ends as the whole file of one of them every time, written where it stands.
TEST(Cli, ConcurrentSavesInPlaceLeaveOneWholeFile)
{
    namespace fs = std::filesystem;
    // Each saver also writes its battle to a file of its own here, first, which gives the texts
    // that the shared file may hold.
    const fs::path own = TestDir() / "own";
    const fs::path closed = TestDir() / "closed";
    fs::create_directories(own);
    fs::create_directories(closed);
    // The file is made while its folder is still writable; it remains writable itself after the
    // folder is closed.
    const std::string target = WriteTestFile("closed/battle.txt", "the old file\n");
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    // Without write permission no file can be created in the folder or renamed into it, so a save
    // can only write into the existing file.
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);

    constexpr int kRounds = 5;
    constexpr int kSavers = 200;
    for (int round = 0; round < kRounds; ++round) {
        int gate[2]; // the savers start together when it closes
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> savers;
        for (int i = 0; i < kSavers; ++i) {
            // The remainder i % 10 gives ten different battle counts, each shared by 20 of the 200
            // savers.
            std::vector<std::string> arguments{
                kExample, "--fight", std::to_string(i % 10), "--save", (own / std::to_string(i)).string(),
                "--save", target};
            // --fight 0 is a usage error, so both words, at positions 1 and 2, are taken out and
            // the battle is saved unfought.
            if (i % 10 == 0)
                arguments.erase(arguments.begin() + 1, arguments.begin() + 3); // no battles
            const pid_t child = fork();
            if (child == 0) {
                // The read below ends only when all copies of the writing end are closed. Each
                // child inherits one, so each must close its own or the savers would wait for each
                // other without end.
                close(gate[1]);
                char ignored;
                // Nothing is written to the pipe, so a read of 0 bytes means that the gate has
                // closed. Root drops the capability from the bounding set, which takes effect when
                // Exec starts the program; otherwise the folder's permissions would not hold for
                // it. Exit status 126 makes the check on the savers fail.
                if (read(gate[0], &ignored, 1) != 0 ||
                    (geteuid() == 0 && prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0))
                    _exit(126);
                Exec(arguments);
            }
            savers.push_back(child);
        }
        close(gate[0]);
        // This closes the last writing end outside the children and lets the savers go.
        close(gate[1]);
        for (const pid_t saver : savers) {
            int status = -1;
            waitpid(saver, &status, 0);
            // The raw wait status is 0 only for a normal exit with status 0, so a saver ended by a
            // signal fails here too.
            EXPECT_EQ(status, 0);
        }
        const std::string saved = ReadTestFile(target);
        bool whole = false;
        // A mixture of two saves, or a short text with the tail of a longer one behind it, equals
        // none of the savers' own files.
        for (int i = 0; i < kSavers && !whole; ++i)
            whole = ReadTestFile((own / std::to_string(i)).string()) == saved;
        EXPECT_TRUE(whole) << "round " << round << ":\n" << saved;
    }
    // Gives the folder back its write permission, without which the file in it could not be
    // removed.
    fs::permissions(closed, fs::perms::owner_all);

    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    // A file put in place of the old one would have another inode.
    EXPECT_EQ(after.st_ino, before.st_ino) << "written where it stands";
}

TEST(Cli, UsageErrors)
{
    // Among these are a battle count too large for an int, a seed of 2 to the power of 64, one
    // more than 64 bits hold, and options given before the battle file, which has to come first.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--fight", "3"},
        {kExample, "--fight"},
        {kExample, "--fight", "0"},
        {kExample, "--fight", "-2"},
        {kExample, "--fight", "12x"},
        {kExample, "--fight", "99999999999"},
        {kExample, "--save"},
        {kExample, "--shout"},
        {"--seed", "3", kExample},
        {kExample, "--seed"},
        {kExample, "--seed", "-1"},
        {kExample, "--seed", "18446744073709551616"},
        {kExample, "--threads", "-1"},
        {kExample, "--threads", "4097"},
        {kExample, "--threads", "two"},
        {kExample, "--seed", "1", "--fight", "3", "--seed", "2"},
        {kExample, "--threads", "2", "--threads", "2"},
    };
    for (const auto& arguments : cases) {
        const CRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
        // The line break in front of Usage shows that a line with the error comes before it.
        EXPECT_NE(run.err.find("\nUsage: skirma-cli BATTLE_FILE [COMMAND ...]\n"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Cli({kExample, "--fight", "0"}).err.substr(0, 50),
              "skirma-cli: --fight needs a number of battles from");
    // The 55 characters run up to the word Usage, so this also checks that the error takes a
    // single line.
    EXPECT_EQ(Cli({kExample, "--seed", "1", "--seed", "2"}).err.substr(0, 55),
              "skirma-cli: --seed is given twice; a run has one\nUsage:");

    // Help that is asked for goes to standard output with status 0, while the same usage text
    // after an error goes to standard error with status 2.
    const CRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, 44), "Usage: skirma-cli BATTLE_FILE [COMMAND ...]\n");
    EXPECT_NE(help.out.find("  --fight N        fight N battles without a log (N from 1 up)\n"),
              std::string::npos);
    EXPECT_EQ(help.err, "");

    // The version is the project's; it is shown wherever it stands, and nothing is run.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--version"}, {kExample, "--fight", "5", "--version", "--save", Path("never.txt")}}) {
        const CRun version = Cli(arguments);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string("skirma-cli ") + kSkirmaVersion + "\n");
        EXPECT_EQ(version.err, "");
    }
    EXPECT_FALSE(std::filesystem::exists(Path("never.txt")));
}

// Reports run at their place in the list, as saves do.
TEST(Cli, ReportsInTheirPlace)
{
    // The first report is written before any battle and has to show 0; the other two come after
    // the 25 battles.
    const CRun run = Cli({kExample, "--report", Path("before.json"), "--fight", "25", "--report", "-",
                          "--report-csv", Path("groups.csv")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // WriteReport takes one argument more than WrittenAfter passes. The lambda captures nothing,
    // so it still converts to the function pointer.
    EXPECT_EQ(run.out, WrittenAfter(kExample, 25, [](const CBattle& battle, std::FILE* out) {
                  return WriteReport(battle, std::nullopt, out);
              }));
    EXPECT_EQ(ReadTestFile(Path("groups.csv")), WrittenAfter(kExample, 25, WriteReportCsv));
    EXPECT_EQ(nlohmann::json::parse(ReadTestFile(Path("before.json")))["battles"], 0);

    const std::string nowhere = Path("no-folder/report.json");
    const CRun failed = Cli({kExample, "--report-csv", nowhere});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "skirma-cli: " + nowhere + ": cannot write the CSV report: No such file or directory\n");
}

// The reason the exact odds stopped names the budget that was spent, and for a battle
// refused at once the bound of its states.
TEST(Cli, ExactStopText)
{
    // Twelve ships on each side can need up to about 8400 states. That is some 17 times a budget
    // of 500, and the computation starts and runs out; it is 84 times a budget of 100, and the
    // battle is refused before it starts.
    exact::CForces forces({{"A", 12, exact::TechForRatio(1.5)}, {"B", 12, exact::TechForRatio(0.75)}});
    CExactBudget budget;
    budget.states = 500;
    // The same budget goes to the computation and to the text, which quotes its number of states.
    EXPECT_EQ(ExactStopText(forces.battle, ComputeExactOdds(forces.battle, budget).stop, budget),
              "the battle needs more than 500 states at once");
    budget.states = 100;
    EXPECT_EQ(ExactStopText(forces.battle, ComputeExactOdds(forces.battle, budget).stop, budget),
              "the battle could need up to 8.4e+03 states at once, far more than 100");
}

// The exact odds of a duel are written as the report writer writes them; a battle far
// too large for them is refused at once, and the run stops.
TEST(Cli, ExactOdds)
{
    const std::string duel = SKIRMA_TEST_DATA "/duel.txt";
    const CRun run = Cli({duel, "--exact", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    CBattleFile opened(duel);
    // The expected odds are computed here with the default budget, as the command is given none.
    const std::string expected = Path("exact.json");
    std::FILE* out = std::fopen(expected.c_str(), "wb");
    EXPECT_TRUE(WriteExactReport(opened.battle, ComputeExactOdds(opened.battle), out));
    std::fclose(out);
    EXPECT_EQ(run.out, ReadTestFile(expected));

    // The refusal has its own status, 3, and keeps the save after it from running.
    const CRun large = Cli({kExample, "--exact", "-", "--save", Path("after.txt")});
    EXPECT_EQ(large.status, 3);
    EXPECT_EQ(large.out, "");
    // Searching backwards from position 0 matches only at the start. The number that follows is
    // left out, as it depends on the example.
    EXPECT_EQ(large.err.rfind("skirma-cli: --exact: no exact odds: the battle could need up to ", 0), 0u)
        << large.err;
    EXPECT_FALSE(std::filesystem::exists(Path("after.txt")));

    // The two options exclude each other, which is an error in the arguments and so gives status
    // 2, not 3.
    const CRun swept = Cli({kExample, "--sweep", "Zorg/1/ships=1..2", "--exact", "-"});
    EXPECT_EQ(swept.status, 2);
    EXPECT_NE(swept.err.find("--exact cannot be used with --sweep"), std::string::npos) << swept.err;
}

// The Fighters of Zorg from none to 40: one entry per value, and more Fighters do not
// make Zorg less likely to keep a ship. Each value is fought on a fresh copy with the
// seeded draws of --seed 1, as a loop by hand would fight it.
TEST(Cli, SweepOfTheFighters)
{
    // From 0 to 40 in steps of 10 makes five values, and each is fought 1000 times.
    const CRun run = Cli({kExample, "--sweep", "Zorg/Fighter/ships=0..40:10", "--fight", "1000", "--report",
                          "-", "--report-csv", Path("sweep.csv")});
    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["sweep"]["values"], nlohmann::json::parse("[0, 10, 20, 30, 40]"));
    const nlohmann::json& points = report["points"];
    ASSERT_EQ(points.size(), 5u);
    // The chance that Zorg, the first race, keeps a ship at the given value of the sweep.
    const auto zorg = [&points](int i) {
        return points[i]["races"][0]["survival"]["probability"].get<double>();
    };
    EXPECT_GE(zorg(4), zorg(0));
    EXPECT_EQ(points[4]["value"], 40);
    EXPECT_EQ(points[4]["battles"], 1000);

    CBattleFile opened(kExample);
    const CBattle& example = opened.battle;
    for (int i = 0; i < 5; ++i) {
        // A new copy for each value is needed because seeded battles count on from those already
        // fought: on a used copy the draws would start at battle 1001.
        CBattle copy(example.Random());
        // Race 0 and group 0 are Zorg and its Fighters, the group that the command names as
        // Zorg/Fighter.
        PrepareSweepValue(example, {0, 0, SweepField::Ships, {}}, 10 * i, copy);
        for (int b = 0; b < 1000; ++b)
            copy.FightSeeded(1);
        const CSweepPoint expected = SweepPoint(copy, 10 * i);
        // The figures are compared without tolerance, so the report has to print enough digits to
        // read back the very same number.
        EXPECT_EQ(points[i]["races"][1]["survival"]["probability"], expected.races[1].survival.probability);
        EXPECT_EQ(points[i]["races"][0]["groups"][1]["average"], expected.races[0].groups[1].average);
    }
    const std::string csv = ReadTestFile(Path("sweep.csv"));
    // One heading line and ten lines for each of the five values, 51 in all.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 5 * 10);
    // The first column bears the name of the field that is swept.
    EXPECT_EQ(csv.substr(0, 16), "ships,battles,ra");
}

// Without --seed a value's figures are those of the value swept alone: the values
// before it leave them as they are, and so does a run again.
TEST(Cli, ASweptValueDoesNotDependOnTheValuesBeforeIt)
{
    // Only the races of the last point are returned, so that ranges of different lengths can be
    // compared at the value they share.
    const auto last = [](const std::string& range) {
        const CRun run =
            Cli({kExample, "--sweep", "Zorg/Fighter/ships=" + range, "--fight", "200", "--report", "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out)["points"].back()["races"];
    };
    // The value 20 is the third of the first range and the only one of the second.
    EXPECT_EQ(last("0..20:10"), last("20..20"));
    EXPECT_EQ(last("0..20:10"), last("0..20:10"));
}

// What a sweep cannot do is refused before anything is fought or written.
TEST(Cli, SweepErrors)
{
    // A report is asked for after the arguments, unless the case is about its absence.
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
        // Cases about a missing report, or about --sweep without its value, turn this off, since
        // adding --report would change the error.
        bool report = true;
    };
    const std::string report = Path("refused.json");
    // With no step given it is 1, so 0..1e6 has 1000001 values, counting both ends. With a step of
    // 1e-13 neighbouring values look the same to 12 digits, and the points could not be told
    // apart.
    const std::vector<Case> cases = {
        {{"--sweep", "Zorg/1/ships=-10..10"},
         "--sweep: ships must be whole numbers from 0 to 2147483647, not -10"},
        {{"--sweep", "Zorg/1/shields=-1..2:0.5"},
         "--sweep: shields technology must be from 0 to 1e+15, not -1"},
        {{"--sweep", "Zorg/1/shields=0..inf"},
         "--sweep: shields technology must be from 0 to 1e+15, not inf"},
        {{"--sweep", "Zorg/1/drive=1e300..1e300"},
         "--sweep: drive technology must be from 0 to 1e+15, not 1e+300"},
        {{"--sweep", "Zorg/1/drive=1..1.000000000001:1e-13"},
         "--sweep: the step 1e-13 is too small: two values are 1 to 12 digits"},
        {{"--sweep", "Zorg/1/ships=0..10:0"}, "--sweep: the step must be above 0, not 0"},
        {{"--sweep", "Zorg/1/ships=0..1e6"}, "--sweep: a sweep has at most 1000 values, not 1000001"},
        {{"--sweep", "Zorg/1/mass=0..1"},
         "--sweep: no field 'mass'; the fields are ships, drive, weapons, shields and cargo"},
        {{"--sweep", "Zorg/ships=0..1"},
         "--sweep needs RACE/GROUP/FIELD=FROM..TO[:STEP], not 'Zorg/ships=0..1'"},
        {{"--sweep", "Zorg/1/ships=0..x"}, "--sweep: 'x' in '0..x' is not a number"},
        {{"--sweep", "Zorg/1/ships=0..1", "--sweep", "Zorg/1/ships=0..1"},
         "--sweep is given twice; a run sweeps one field"},
        {{"--sweep"}, "--sweep needs a value", false},
        {{"--sweep", "Zorg/1/ships=0..1", "--fight", "3"},
         "--sweep writes its results with --report or --report-csv; neither is given",
         false},
        {{"--sweep", "Zorg/1/ships=0..1", "--detailed", Path("each.log")},
         "--detailed cannot be used with --sweep: each value would write over the same file; --report and "
         "--report-csv write them all"},
        {{"--sweep", "Vorn/1/ships=0..1"}, "--sweep: the battle has no race 'Vorn'"},
        {{"--sweep", "Zorg/5/ships=0..1"}, "--sweep: race Zorg has no group 5 (it has 4)"},
        {{"--sweep", "Zorg/0/ships=0..1"}, "--sweep: race Zorg has no group 0 (it has 4)"},
        {{"--sweep", "Xan/Lancer/ships=0..1"}, "--sweep: race Xan has no group of design 'Lancer'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {kExample};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The report is added behind the case's own arguments, where it would be created if the
        // sweep were to start.
        if (c.report) {
            arguments.push_back("--report");
            arguments.push_back(report);
        }
        const CRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << c.error;
        // Only the first line of standard error is compared, so a case need not repeat what may
        // follow the error.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "skirma-cli: " + c.error);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(report)) << c.error;
    }

    // A design that two groups of the race have does not name one of them.
    const std::string twice =
        WriteTestFile("twice.txt", "Zorg Ship Types\nDrone 1 0 0 1 0\n\n"
                                   "Zorg Groups\n3 Drone 1 0 1 1 - 0\n4 Drone 1 0 1 1 - 0\n");
    // Both groups are of design Drone, so the name is refused instead of the first group being
    // taken.
    const CRun run = Cli({twice, "--sweep", "Zorg/Drone/ships=0..1", "--report", "-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "skirma-cli: --sweep: race Zorg has 2 groups of design Drone; name the group by its number\n");
}

// Standard output into a pipe that nobody reads any more: the write fails, is reported
// and ends the run, as any failed write does.
TEST(Cli, ABrokenPipeIsAFailedWrite)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The reading end is closed before the fork, so neither process holds it and each write to the
    // pipe fails.
    close(ends[0]);
    const std::string errPath = Path("broken.err");
    const std::string next = Path("after-the-pipe.txt");
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        // Standard error goes to a file, as standard output, the pipe, cannot be read.
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        Exec({kExample, "--fight", "3", "--report", "-", "--save", next});
    }
    // The parent's own copy of the writing end, which it has no use for.
    close(ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    // By default SIGPIPE would end the program at the write. It has to get the error back instead
    // in order to report it and exit with status 1.
    ASSERT_TRUE(WIFEXITED(status)) << "no signal ends it";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadTestFile(errPath), "skirma-cli: standard output: cannot write the report: Broken pipe\n");
    EXPECT_FALSE(std::filesystem::exists(next));
}

// Runs skirma-cli with standard error on a terminal (standard output goes nowhere)
// and returns what it shows there, until it ends or the text appears twice.
std::string OnTerminal(const std::vector<std::string>& arguments, const std::string& until)
{
    int terminal = -1;
    // The child gets a new terminal as its standard streams, and the parent reads from the other
    // end what is shown there.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        // Standard output is taken off the terminal again, so what is read back comes from
        // standard error alone.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        Exec(arguments);
    }
    std::string shown;
    char buffer[256];
    // The loop also ends when read fails, which is how Linux reports that the child has closed its
    // side of the terminal.
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
        shown.append(buffer, static_cast<std::size_t>(n));
        // The search covers all that was shown so far, not just the new piece, as the text may be
        // split between two reads.
        const std::size_t first = shown.find(until);
        if (first != std::string::npos && shown.find(until, first + 1) != std::string::npos) {
            // The second appearance proves that the line was drawn again. The long runs would go
            // on far beyond that, so they are ended here.
            kill(child, SIGTERM);
            break;
        }
    }
    // Collects the child in both cases, whether it ended by itself or by the signal.
    waitpid(child, nullptr, 0);
    close(terminal);
    return shown;
}

// On a terminal a long batch shows battles done of all and battles per second, and
// keeps the figures up to date; a short one shows nothing. A battle that lasts long,
// here one of ten million Fighters, shows the round it is at and the shots fired in it
// while it is fought.
TEST(Cli, ProgressOnATerminal)
{
    const std::string shown = OnTerminal({kExample, "--fight", "2000000000"}, " battles/s");
    // The carriage return brings each new line of progress over the one before it.
    EXPECT_EQ(shown.substr(0, 13), "\rskirma-cli: ") << shown;
    EXPECT_NE(shown.find(" of 2000000000 battles, "), std::string::npos) << shown;
    // Three battles end before any progress is due, and the saved battle goes to standard output,
    // which the terminal does not show.
    EXPECT_EQ(OnTerminal({kExample, "--fight", "3", "--save", "-"}, " battles/s"), "");
    // The sweep has a single value and serves only to set the ten million ships; it demands a
    // report, which is thrown away.
    const std::string longBattle = OnTerminal({kExample, "--sweep", "Zorg/Fighter/ships=10000000..10000000",
                                               "--fight", "1", "--report", "/dev/null"},
                                              ", shot ");
    // No battle is finished yet, so this line can only come from within the first one.
    const std::string pace = "0 of 1 battles, 0 battles/s, battle 1 at round ";
    const std::size_t at = longBattle.find(pace);
    ASSERT_NE(at, std::string::npos) << longBattle;
    std::size_t end = at + pace.size();
    // Skips the digits of the round number, which depends on when the line was drawn. The cast is
    // needed because isdigit is undefined for negative characters.
    while (end < longBattle.size() && std::isdigit(static_cast<unsigned char>(longBattle[end])))
        ++end;
    EXPECT_GT(end, at + pace.size()) << longBattle;
    EXPECT_EQ(longBattle.compare(end, 7, ", shot "), 0) << longBattle;
    // A first digit from 1 to 9 means that at least one shot was counted. The length is checked
    // first, as the text may have been cut off right after the word.
    EXPECT_TRUE(end + 7 < longBattle.size() && longBattle[end + 7] >= '1' && longBattle[end + 7] <= '9')
        << "shots fired: " << longBattle;
}

} // namespace
