#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "model/battle.h"
#include "model/battlerandom.h"
#include "tests/recordingsink.h"
#include "tests/testutil.h"
#include "textio/reader.h"
#include "textio/writer.h"

namespace {

const std::string kExample = SKIRMA_EXAMPLES "/skirmish.txt";

struct CRun {
    int status = -1;
    std::string out;
    std::string err;
};

// In a child process: becomes skirma-cli with the arguments.
[[noreturn]] void Exec(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(SKIRMA_CLI)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(SKIRMA_CLI, argv.data());
    _exit(127);
}

// Runs skirma-cli with the arguments, standard output and standard error into files.
CRun Cli(const std::vector<std::string>& arguments)
{
    const std::string outPath = (TestDir() / "cli.out").string();
    const std::string errPath = (TestDir() / "cli.err").string();
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        Exec(arguments);
    }
    CRun run;
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadTestFile(outPath);
    run.err = ReadTestFile(errPath);
    return run;
}

std::string Path(const std::string& name)
{
    return (TestDir() / name).string();
}

// What the desktop program holds after opening the file and fighting n battles.
std::string ReportOf(const std::string& file, int battles)
{
    CRecordingMessageSink quiet;
    CBattle battle;
    battle.messages = &quiet;
    battle.Clear();
    ReadBattleFile(battle, file);
    CBattleRandom::state = 1;
    for (int i = 0; i < battles; ++i)
        battle.Fight();
    EXPECT_EQ(WriteBattleFile(battle, Path("expected.txt")), 0);
    return ReadTestFile(Path("expected.txt"));
}

TEST(Cli, FightAndSaveToStandardOutput)
{
    const CRun first = Cli({kExample, "--fight", "1000", "--save", "-"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "") << "no progress when standard error is no terminal";
    EXPECT_EQ(first.out, ReportOf(kExample, 1000));
    EXPECT_NE(first.out.find("run against 1000 simulations"), std::string::npos);

    const CRun again = Cli({kExample, "--fight", "1000", "--save", "-"});
    EXPECT_EQ(again.out, first.out);
    const CRun withoutCommands = Cli({kExample});
    EXPECT_EQ(withoutCommands.status, 0);
    EXPECT_EQ(withoutCommands.out, first.out);
}

TEST(Cli, CommandsRunFromLeftToRight)
{
    const CRun run = Cli({kExample, "--fight", "10", "--clear", "--detailed", Path("combat.log"), "--fight",
                          "4", "--save", Path("five.txt"), "--clear", "--save", Path("none.txt")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(ReadTestFile(Path("five.txt")).find("run against 5 simulations"), std::string::npos);
    const std::string none = ReadTestFile(Path("none.txt"));
    EXPECT_NE(none.find("run against 0 simulations"), std::string::npos);
    EXPECT_EQ(none.find("Battle Lengths"), std::string::npos);
    EXPECT_EQ(ReadTestFile(Path("combat.log")).substr(0, 17), "\nCombat Round : 1");
}

TEST(Cli, ImportAddsTheDesignsOfTheRaces)
{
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
    const std::string missing = Path("missing.txt");
    CRun run = Cli({missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "skirma-cli: " + missing + ": cannot read the battle file: No such file or directory\n");
    EXPECT_EQ(run.out, "");

    const std::string nowhere = Path("no-folder/out.txt");
    run = Cli({kExample, "--save", Path("first.txt"), "--save", nowhere, "--save", Path("third.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "skirma-cli: " + nowhere + ": cannot write the battle file: No such file or directory\n");
    EXPECT_EQ(ReadTestFile(Path("first.txt")), ReadTestFile(kExample)) << "what was written before stays";
    EXPECT_FALSE(std::filesystem::exists(Path("third.txt")));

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
    std::string fromFifo;
    std::thread reader([&] { fromFifo = ReadTestFile(fifo); });
    CRun run = Cli({kExample, "--save", fifo, "--save", "/dev/null"});
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fromFifo, example);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    std::filesystem::create_symlink("made-by-link.txt", Path("dangling"));
    run = Cli({kExample, "--save", "-", "--save", "/dev/stdout", "--save", Path("dangling")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, example + example) << "/dev/stdout is standard output, written where it stands";
    EXPECT_EQ(ReadTestFile(Path("made-by-link.txt")), example);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling")));

    const std::string picture =
        WriteTestFile("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const std::string next = Path("never.txt");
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
    EXPECT_NE(run.out.find("run against 0 simulations"), std::string::npos) << "the empty battle is saved";
}

TEST(Cli, UsageErrors)
{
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
    };
    for (const auto& arguments : cases) {
        const CRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
        EXPECT_NE(run.err.find("\nUsage: skirma-cli BATTLE_FILE [COMMAND ...]\n"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Cli({kExample, "--fight", "0"}).err.substr(0, 50),
              "skirma-cli: --fight needs a number of battles from");

    const CRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, 44), "Usage: skirma-cli BATTLE_FILE [COMMAND ...]\n");
    EXPECT_NE(help.out.find("  --fight N        fight N battles without a log (N from 1 up)\n"),
              std::string::npos);
    EXPECT_EQ(help.err, "");
}

// Runs skirma-cli with standard error on a terminal (standard output goes nowhere)
// and returns what it shows there, until it ends or the text appears twice.
std::string OnTerminal(const std::vector<std::string>& arguments, const std::string& until)
{
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        Exec(arguments);
    }
    std::string shown;
    char buffer[256];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
        shown.append(buffer, static_cast<std::size_t>(n));
        const std::size_t first = shown.find(until);
        if (first != std::string::npos && shown.find(until, first + 1) != std::string::npos) {
            kill(child, SIGTERM);
            break;
        }
    }
    waitpid(child, nullptr, 0);
    close(terminal);
    return shown;
}

// On a terminal a long batch shows battles done of all and battles per second, and
// keeps the figures up to date; a short one shows nothing.
TEST(Cli, ProgressOnATerminal)
{
    const std::string shown = OnTerminal({kExample, "--fight", "2000000000"}, " battles/s");
    EXPECT_EQ(shown.substr(0, 13), "\rskirma-cli: ") << shown;
    EXPECT_NE(shown.find(" of 2000000000 battles, "), std::string::npos) << shown;
    EXPECT_EQ(OnTerminal({kExample, "--fight", "3", "--save", "-"}, " battles/s"), "");
}

} // namespace
