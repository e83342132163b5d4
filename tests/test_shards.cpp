/*
 * Checks that a seeded run cut into ranges of battle numbers can be put together again byte for
 * byte, and that what cannot be numbered or summed is refused. The tests drive the command line
 * through Cli and compare exit status, output and error text; one also calls MergeReports
 * directly. ReportAfter is the common step: it runs the example, leaves a report under Path and
 * returns its text, so a later --merge can name files that earlier calls wrote. Status 1 is
 * expected where a merge fails on its reports, status 2 where the command line itself is refused.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/clirun.h"
#include "tests/testutil.h"
#include "textio/reportmerge.h"

// Runs beyond one machine: shares of a seeded run (--battles) and their merge.

namespace {

// Adjacent string literals are joined here, so SKIRMA_EXAMPLES has to expand to a quoted literal.
const std::string kExample = SKIRMA_EXAMPLES "/skirmish.txt";

// The JSON report of skirma-cli on the example after the commands.
std::string ReportAfter(std::vector<std::string> commands, const std::string& name)
{
    commands.insert(commands.begin(), kExample);
    // The report option goes last, so the file is written after the battles of all the commands
    // before it.
    commands.insert(commands.end(), {"--report", Path(name)});
    const CRun run = Cli(commands);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string does not allow. The error text goes into the failure message.
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadTestFile(Path(name));
}

TEST(Shards, FourSharesMergeIntoTheBytesOfOneRun)
{
    const std::string one = ReportAfter({"--seed", "9", "--fight", "1200"}, "one.json");
    // The same 1200 battles given as a range, with the options in another order and three threads:
    // neither may change a byte.
    EXPECT_EQ(ReportAfter({"--battles", "0..1200", "--seed", "9", "--threads", "3"}, "whole.json"), one);
    // FROM is included and TO is not, so neighbours share a bound. The four shares hold 250, 350,
    // 400 + 100 and 100 battles, which makes 1200; the third ends at 1100, where the fourth
    // begins.
    ReportAfter({"--seed", "9", "--battles", "0..250", "--threads", "1"}, "a.json");
    ReportAfter({"--seed", "9", "--battles", "250..600", "--threads", "2"}, "b.json");
    // A share goes on with --fight where its battles end.
    ReportAfter({"--seed", "9", "--battles", "600..1000", "--fight", "100"}, "c.json");
    ReportAfter({"--seed", "9", "--battles", "1100..1200"}, "d.json");
    // A report of no battles at all, which must add nothing to the sum and leave no gap in it.
    ReportAfter({"--seed", "9", "--clear"}, "none.json");

    // The first name is the output, the rest are the reports. They are given out of order on
    // purpose: the merge has to place them by their battle numbers.
    const CRun merged = Cli({"--merge", Path("merged.json"), Path("d.json"), Path("b.json"),
                             Path("none.json"), Path("a.json"), Path("c.json")});
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(ReadTestFile(Path("merged.json")), one);
    EXPECT_EQ(Cli({"--merge", "-", Path("one.json")}).out, one) << "one report is its own sum";
}

TEST(Shards, ReportsOfOtherRunsDoNotMerge)
{
    const std::string first = ReportAfter({"--seed", "9", "--battles", "0..100"}, "first.json");
    const std::string second = ReportAfter({"--seed", "9", "--battles", "100..200"}, "second.json");
    const std::string unseeded = ReportAfter({"--fight", "100"}, "unseeded.json");
    std::string otherForces = first;
    const std::size_t ships = otherForces.find("\"ships\": ");
    ASSERT_NE(ships, std::string::npos);
    // The searched text is 9 characters long, so the digit lands in front of the first ship count,
    // and 10 would become 110. The battles stay 0..100, next to those of the second report, so
    // only the forces can be the reason for refusal.
    otherForces.insert(ships + 9, "1");
    std::string miscounted = first;
    // Both texts are 14 characters long. Only the stated number of battles changes; the figures
    // beside it remain those of 100.
    miscounted.replace(miscounted.find("\"battles\": 100"), 14, "\"battles\": 101");

    // The report at fault is an index into the list as given, not in order of battles: the gap is
    // blamed on 300..400 at index 0, a repeated share on its second copy at index 2. The nested
    // arrays are well-formed JSON, so they are expected to fail as no battle report and not as
    // broken text.
    const struct {
        const char* what;
        std::vector<std::string> reports;
        int report; // at fault
        const char* error;
    } cases[] = {
        {"an overlap",
         {first, ReportAfter({"--seed", "9", "--battles", "50..150"}, "mid.json")},
         1,
         "its battles 50..150 overlap the battles 0..100 of another"},
        {"a gap",
         {ReportAfter({"--seed", "9", "--battles", "300..400"}, "late.json"), first},
         0,
         "its battles 300..400 do not follow the battles 0..100 of another"},
        {"the same share twice", {second, first, second}, 2, "its battles 100..200 overlap"},
        {"another seed",
         {first, ReportAfter({"--seed", "8", "--battles", "100..200"}, "seed8.json")},
         1,
         "its seed is 8, not 9"},
        {"unseeded battles", {first, unseeded}, 1, "its battles were not seeded"},
        {"other forces", {second, otherForces}, 1, "group 1 of race Zorg is not the same"},
        {"counts of other battles",
         {miscounted},
         0,
         "does not count 101 battles: a share must be fought from a battle without results"},
        {"no JSON", {first, first.substr(0, first.size() / 2)}, 1, "it is not JSON"},
        {"a sweep",
         {Cli({kExample, "--sweep", "Zorg/1/ships=1..2", "--report", "-"}).out},
         0,
         "it is not the report of a battle"},
        {"arrays nested a million deep",
         {std::string(1000000, '[') + std::string(1000000, ']')},
         0,
         "it is not the report of a battle"},
        {"a count beyond a field",
         {R"({"report": "battle", "version": 1, "battles": -3})"},
         0,
         "'battles' of the report is not a whole number from 0 to 2147483647"},
    };
    for (const auto& c : cases) {
        const CReportMerge merge = MergeReports(c.reports);
        EXPECT_TRUE(merge.text.empty()) << c.what;
        EXPECT_EQ(merge.report, c.report) << c.what;
        // Fatal, because the next line dereferences the error.
        ASSERT_TRUE(merge.error) << c.what;
        EXPECT_NE(merge.error->find(c.error), std::string::npos) << c.what << ": " << *merge.error;
    }

    // MergeReports tells only an index; the command line has to turn it into the file's path.
    // Standard output must stay empty although it is the target.
    const CRun named = Cli({"--merge", "-", Path("first.json"), Path("unseeded.json")});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out, "");
    // Cut before the reason, which the table above already covers, so this compares just the
    // program and file names.
    EXPECT_EQ(named.err.substr(0, named.err.find(": its")), "skirma-cli: " + Path("unseeded.json"));
    const CRun missing = Cli({"--merge", "-", Path("first.json"), Path("nowhere.json")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "skirma-cli: " + Path("nowhere.json") +
                               ": cannot read the report: No such file or directory\n");
}

// A file beyond the largest report is refused before it is read (a sparse one here, which
// costs no disk); the output keeps its bytes.
TEST(Shards, AReportLargerThanTheLimitIsRefusedNamingTheFile)
{
    const std::string huge = Path("huge.json");
    const std::string output = WriteTestFile("merged-before.json", "before\n");
    // Truncating upwards extends the one-byte file to exactly one byte over the limit. Fatal,
    // since without that size the run would test something else.
    ASSERT_EQ(truncate(WriteTestFile("huge.json", "{").c_str(), static_cast<off_t>(kMaxReportSize) + 1), 0);
    const CRun run = Cli({"--merge", output, huge});
    EXPECT_EQ(run.status, 1);
    // Shifting right by 20 divides by 1048576, which turns bytes into MiB.
    EXPECT_EQ(run.err, "skirma-cli: " + huge + ": cannot read the report: it is larger than " +
                           std::to_string(kMaxReportSize >> 20) + " MiB, the most a report may be\n");
    EXPECT_EQ(ReadTestFile(output), "before\n");
    std::filesystem::remove(huge);
}

TEST(Shards, BattlesThatAreNoRangeAreRefused)
{
    // Empty, backwards, missing an end, not a number, or signed. 0..2147483648 has one battle more
    // than a 32-bit int can count, and 18446744073709551616 is 2 to the 64th, one beyond the
    // largest 64-bit number.
    for (const char* range : {"5..5", "6..5", "..5", "5..", "a..9", "-1..4", "1..-4", "0..2147483648", "3",
                              "0..18446744073709551616"}) {
        const CRun run = Cli({kExample, "--battles", range, "--report", "-"});
        EXPECT_EQ(run.status, 2) << range;
        // 36 is the length of the expected text, so whatever follows it is not compared.
        EXPECT_EQ(run.err.substr(0, 36), "skirma-cli: --battles needs FROM..TO") << range;
        EXPECT_EQ(run.out, "");
    }
    // The limit is on how many battles a range holds, not on how high its numbers are: this one
    // holds a single battle at the very top.
    EXPECT_EQ(
        Cli({kExample, "--battles", "18446744073709551614..18446744073709551615", "--report", "-"}).status,
        0);
    const CRun apart = Cli({kExample, "--battles", "10..20", "--battles", "30..40", "--report", "-"});
    EXPECT_EQ(apart.status, 2);
    EXPECT_EQ(apart.err.substr(0, apart.err.find("Usage:")),
              "skirma-cli: --battles 30..: the battles fought are 10..20; a share must follow them "
              "or begin after --clear\n");
    // An output without any report to merge is a mistake in the command line, hence 2 and not 1.
    EXPECT_EQ(Cli({"--merge", "-"}).status, 2);
}

// Where the battles of a run fall in the seed's sequence is known from the command line
// alone, so a run that cannot number them is refused before it fights or writes
// anything: a share must follow the battles since --clear, and those end at
// 18446744073709551615 at the latest.
TEST(Shards, BattleNumbersAreCheckedBeforeAnyBattle)
{
    const std::string out = Path("numbered.json");
    const std::string log = Path("numbered.log");
    const std::string last = "18446744073709551615";
    // Cases come in pairs on either side of the limit. After a range ending at ..614 one more
    // battle fits, so --fight 1 or --detailed passes and --fight 2 does not. After ..610 five are
    // left, so --until 1:5 passes and 1:6, which may take six, is refused even though it could
    // stop sooner. A --save placed before the bad command shows that nothing is written on the way
    // to it.
    const struct {
        std::vector<std::string> commands;
        int status;
        const char* error; // its first line, for status 2
    } cases[] = {
        {{"--seed", "3", "--fight", "10", "--save", out, "--battles", "5..10"},
         2,
         "--battles 5..: the battles fought are 0..10; a share must follow them or begin after --clear"},
        {{"--battles", "0..10", "--save", out, "--battles", "10..12", "--clear", "--battles", "3..4"}, 0, ""},
        {{"--until", "1:5", "--save", out, "--battles", "5..10"},
         2,
         "--battles 5..: the battles that --until fights before it are known only once fought; a share "
         "after them must begin after --clear"},
        {{"--until", "1:5", "--clear", "--battles", "5..10", "--report", out}, 0, ""},
        {{"--battles", "18446744073709551605.." + last, "--fight", "10", "--report", out},
         2,
         "--fight 10 would number battles beyond the seed's sequence: the battles since --clear end at "
         "18446744073709551615 at the latest, and those before it end at 18446744073709551615"},
        {{"--battles", "18446744073709551605..18446744073709551614", "--fight", "1", "--report", out}, 0, ""},
        {{"--battles", "18446744073709551605..18446744073709551614", "--report", out, "--fight", "2"},
         2,
         "--fight 2 would number battles beyond"},
        {{"--battles", "18446744073709551605..18446744073709551614", "--detailed", log, "--report", out},
         0,
         ""},
        {{"--battles", "18446744073709551605.." + last, "--detailed", log}, 2, "--detailed, of one battle,"},
        {{"--battles", "18446744073709551605..18446744073709551610", "--until", "1:5", "--report", out},
         0,
         ""},
        {{"--battles", "18446744073709551605..18446744073709551610", "--until", "1:6", "--report", out},
         2,
         "--until, of at most 6 battles, would number battles beyond"},
        {{"--battles", "18446744073709551605.." + last, "--clear", "--fight", "10", "--report", out}, 0, ""},
        // Each value of a sweep runs the list from its start.
        {{"--sweep", "Zorg/1/ships=1..2", "--battles", "18446744073709551614.." + last, "--report", out},
         0,
         ""},
        {{"--sweep", "Zorg/1/ships=1..2", "--battles", "18446744073709551614.." + last, "--fight", "1",
          "--report", out},
         2,
         "--fight 1 would number battles beyond"},
    };
    for (const auto& c : cases) {
        // Accepted cases write these files, and a leftover would make the checks for their absence
        // fail in a later refused case.
        std::filesystem::remove(out);
        std::filesystem::remove(log);
        std::vector<std::string> arguments{kExample};
        arguments.insert(arguments.end(), c.commands.begin(), c.commands.end());
        const CRun run = Cli(arguments);
        const std::string what = testing::PrintToString(c.commands);
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
        if (c.status != 2)
            continue;
        // Found at position 0 means the error begins with this text; the table may therefore give
        // only the start of a long message.
        EXPECT_EQ(run.err.find("skirma-cli: " + std::string(c.error)), 0u) << what << "\n" << run.err;
        EXPECT_NE(run.err.find("\nUsage: "), std::string::npos) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_FALSE(std::filesystem::exists(out)) << what;
        EXPECT_FALSE(std::filesystem::exists(log)) << what;
    }

    // The share that ends at the last end is a report that merges.
    ASSERT_EQ(Cli({kExample, "--battles", "18446744073709551605..18446744073709551614", "--fight", "1",
                   "--report", out})
                  .status,
              0);
    const CRun merged = Cli({"--merge", "-", out});
    EXPECT_EQ(merged.status, 0) << merged.err;
    // The number must come through as a 64-bit integer. A double has 53 bits of precision and
    // would round it to 18446744073709551616.
    EXPECT_NE(merged.out.find("\"firstBattle\": 18446744073709551605"), std::string::npos);
}

} // namespace
