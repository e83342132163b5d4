#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "battle/battle.h"
#include "forces/valuelimit.h"
#include "random/battlerandom.h"
#include "results/statistics.h"
#include "tests/recordingsink.h"
#include "tests/testutil.h"
#include "textio/reader.h"
#include "textio/report.h"
#include "textio/savefile.h"
#include "textio/writer.h"

namespace fs = std::filesystem;

namespace {

std::string Golden(const std::string& name)
{
    return ReadTestFile(SKIRMA_TEST_DATA "/" + name);
}

class Writer : public ::testing::Test {
protected:
    // The bytes that WriteBattleFile gives for the battle.
    std::string Written(const CBattle& from, const std::string& name = "written.txt")
    {
        const std::string path = (TestDir() / name).string();
        EXPECT_TRUE(WriteBattleFile(from, path));
        return ReadTestFile(path);
    }
    // Records a battle after which every group, race by race, has the given ships left
    // and the given shot counts.
    void Record(std::vector<int> left, long length, std::vector<CShotCounts> counts = {})
    {
        std::vector<CGroupSlot> slots;
        for (std::size_t g = 0; g < left.size(); ++g)
            slots.push_back({static_cast<int>(g), 0});
        counts.resize(left.size());
        battle.RecordBattle(slots, length, left.data(), counts.data());
    }

    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
};

TEST_F(Writer, NoRacesNoBattles)
{
    const std::string text = Written(battle);
    EXPECT_EQ(text, Golden("writer-empty.txt"));
}

// The example file is laid out as the writer writes a battle without results.
TEST_F(Writer, ExampleWithoutResultsComesBackByteForByte)
{
    ASSERT_EQ(ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", sink), ReadResult::Read);
    EXPECT_EQ(Written(battle), ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt"));
}

// Three battles by hand: the Drone group kept 8, 6 and 4 ships, fired 30 shots and made
// 12 kills and was never shot at; Xan brings no groups, its percentages are "n/a"; a
// design of a race that is not in the battle is not written; a long name pushes its
// row to the right.
TEST_F(Writer, GroupAndRaceResults)
{
    const int zorg = *battle.AddRace("Zorg", sink);
    const int xan = *battle.AddRace("Xan", sink);
    const int longName = *battle.AddRace("TheRaceWithTheLongestName", sink);
    battle.SetAtWar(xan, zorg, false);
    battle.AddShipType({"Drone", "Zorg", 1, 1, 2, 1.5, 0});
    battle.AddShipType({"Picket", "Vorn", 2, 1, 1.5, 2, 0});
    battle.AddShipType({"Scout", "Xan", 1, 0, 0, 0, 0});
    battle.AddShipType({"AMuchLongerDesignName", "TheRaceWithTheLongestName", 3, 2, 1, 1, 0.5});
    battle.CreateGroup(zorg, {10, "Drone", 1.5, 1.2, 1, 1, std::nullopt, 0}, sink);
    battle.CreateGroup(longName, {1234, "AMuchLongerDesignName", 1, 1, 1, 2, "MAT", 0.25}, sink);
    Record({8, 1234}, 3);
    Record({6, 1000}, 7);
    Record({4, 1000}, 4, {{30, 12, 0, 0}, {0, 0, 40, 30}});

    const std::string text = Written(battle);
    EXPECT_EQ(text, Golden("writer-results.txt"));
    EXPECT_NE(
        text.find(
            "  10  Drone                  1.50   1.20   1.00   1.00 -        0.00     4     6.000    4    8"
            "    1.633  40.0  n/a    10.000    4.000\n"),
        std::string::npos);
    EXPECT_NE(
        text.find(
            "Xan                      0    0.0       0      0.00      0.00       n/a      0.00       n/a\n"),
        std::string::npos);
    EXPECT_EQ(text.find("Picket"), std::string::npos);
}

// Zorg's only group: 10 ships of empty mass 5, Av 4, one battle survived of two.
TEST_F(Writer, RaceRowOfTheExample)
{
    const int zorg = *battle.AddRace("Zorg", sink);
    battle.AddShipType({"Drone", "Zorg", 2, 1, 1, 2, 0});
    battle.CreateGroup(zorg, {10, "Drone", 1, 1, 1, 1, std::nullopt, 0}, sink);
    Record({0}, 2);
    Record({8}, 2);
    const std::string text = Written(battle);
    EXPECT_EQ(text, Golden("writer-one-race.txt"));
    EXPECT_NE(text.find("\nZorg                     1   50.0      10     50.00      4.00     40.00     20.00 "
                        "    40.00\n"),
              std::string::npos);
}

// Two groups of 2 000 000 000 ships each at peace: three battles without a shot, and
// totals that no 32-bit count could hold.
TEST_F(Writer, TotalsBeyondThirtyTwoBits)
{
    const int zorg = *battle.AddRace("Zorg", sink);
    const int xan = *battle.AddRace("Xan", sink);
    battle.SetAtWar(zorg, xan, false);
    battle.SetAtWar(xan, zorg, false);
    battle.AddShipType({"Gun", "Zorg", 1, 1, 1, 1, 0});
    battle.CreateGroup(zorg, {2000000000, "Gun", 1, 1, 1, 1, std::nullopt, 0}, sink);
    battle.CreateGroup(zorg, {2000000000, "Gun", 1, 1, 1, 1, std::nullopt, 0}, sink);
    for (int i = 0; i < 3; ++i)
        battle.Fight();
    const std::string text = Written(battle);
    EXPECT_NE(
        text.find("2000000000  Gun                    1.00   1.00   1.00   1.00 -        0.00 2000000000"
                  " 2000000000.000 2000000000 2000000000    0.000  n/a   n/a     0.000    0.000\n"),
        std::string::npos)
        << text;
    // Numbers wider than their fields push the rest of the row to the right, a blank
    // before each.
    EXPECT_NE(text.find("\nZorg                     3  100.0"
                        " 4000000000"
                        " 12000000000.00"
                        " 4000000000.00"
                        "    100.00"
                        " 12000000000.00"
                        "    100.00\n"),
              std::string::npos)
        << text;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The example with every group's ships times 1000, the Cruisers 123456: figures as wide
// as their columns and wider.
std::string ScaledExample()
{
    std::istringstream in(ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt"));
    std::string text;
    for (std::string line; std::getline(in, line); text += line + '\n') {
        const std::vector<std::string> words = Words(line);
        if (words.empty() || words[0].find_first_not_of("0123456789") != std::string::npos)
            continue; // only a group's row starts with a number
        const std::string ships = words[1] == "Cruiser" ? "123456" : words[0] + "000";
        line = ships + line.substr(line.find(words[0]) + words[0].size());
    }
    return text;
}

// Split on blanks, the results that the file shows are the report's figures, however
// wide they grow.
TEST_F(Writer, WideFiguresStaySeparateFields)
{
    ASSERT_EQ(ReadBattleFile(battle, WriteTestFile("scaled.txt", ScaledExample()), sink), ReadResult::Read);
    for (int i = 0; i < 3; ++i)
        battle.Fight();
    const std::string text = Written(battle);
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    ASSERT_TRUE(WriteReport(battle, std::nullopt, out));
    std::fclose(out);
    const nlohmann::json report = nlohmann::json::parse(std::string(bytes, size));
    std::free(bytes);

    const auto fixed = [](const nlohmann::json& value, int decimals) {
        if (value.is_null())
            return std::string("n/a");
        char figure[64];
        std::snprintf(figure, sizeof figure, "%.*f", decimals, value.get<double>());
        return std::string(figure);
    };
    const auto integer = [](const nlohmann::json& value) {
        return std::to_string(value.get<std::int64_t>());
    };
    std::istringstream lines(text);
    // Moves past the line and the given number of lines after it.
    const auto skipPast = [&lines](const std::string& heading, int after) {
        std::string line;
        while (std::getline(lines, line) && line != heading) {
        }
        for (int i = 0; i < after; ++i)
            std::getline(lines, line);
    };
    const auto nextRow = [&lines] {
        std::string line;
        std::getline(lines, line);
        return Words(line);
    };
    for (const nlohmann::json& race : report["races"]) {
        skipPast("\t\t" + race["name"].get<std::string>() + " Groups", 2); // a blank, the columns
        for (const nlohmann::json& group : race["groups"])
            EXPECT_EQ(nextRow(),
                      (std::vector<std::string>{
                          integer(group["ships"]), group["design"], fixed(group["driveTech"], 2),
                          fixed(group["weaponsTech"], 2), fixed(group["shieldsTech"], 2),
                          fixed(group["cargoTech"], 2), group["cargoType"], fixed(group["cargoQuantity"], 2),
                          integer(group["left"]), fixed(group["average"], 3), integer(group["minimum"]),
                          integer(group["maximum"]), fixed(group["deviation"], 3),
                          fixed(group["hitPercent"], 1), fixed(group["shieldPercent"], 1),
                          fixed(group["shotsPerBattle"], 3), fixed(group["killsPerBattle"], 3)}))
                << race["name"] << " " << group["number"];
    }
    skipPast("N                        W", 0);
    for (const nlohmann::json& race : report["races"])
        EXPECT_EQ(nextRow(),
                  (std::vector<std::string>{race["name"], integer(race["survivedBattles"]),
                                            fixed(race["survivalPercent"], 1), integer(race["initialShips"]),
                                            fixed(race["initialMass"], 2), fixed(race["shipsLeft"], 2),
                                            fixed(race["shipsLeftPercent"], 2), fixed(race["massLeft"], 2),
                                            fixed(race["massLeftPercent"], 2)}))
            << race["name"];
    EXPECT_GE(report["races"][0]["initialMass"].get<double>(), 1e6) << "a race's mass fills its column";
    EXPECT_GE(report["races"][0]["groups"][1]["shotsPerBattle"].get<double>(), 1e4) << "and a group's shots";
}

// Reading a written battle and writing it again gives the same bytes; the results are
// not read back, so a file with results comes back as one without.
TEST_F(Writer, WriteReadWriteIsStable)
{
    ASSERT_EQ(ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", sink), ReadResult::Read);
    for (int i = 0; i < 50; ++i)
        battle.Fight();
    const std::string withResults = (TestDir() / "results.txt").string();
    ASSERT_TRUE(WriteBattleFile(battle, withResults));

    CBattle second(random);
    ASSERT_EQ(ReadBattleFile(second, withResults, sink), ReadResult::Read);
    const std::string once = Written(second, "once.txt");
    CBattle third(random);
    ASSERT_EQ(ReadBattleFile(third, (TestDir() / "once.txt").string(), sink), ReadResult::Read);
    EXPECT_EQ(Written(third, "twice.txt"), once);
    EXPECT_EQ(once, ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt"));
}

// The widest rows that the writer can write: every name as long as a battle keeps one,
// every number as wide as its type and the battle file allow, results beyond 32 bits.
// Each fits the row width that the limits of a battle file are made of.
TEST_F(Writer, TheWidestRowsFitTheRowLimit)
{
    const std::string race(kMaxNameLength, 'R'), design(kMaxNameLength, 'D'), cargo(kMaxNameLength, 'C');
    const int zorg = *battle.AddRace(race, sink);
    battle.AddRace(std::string(kMaxNameLength, 'X'), sink);
    battle.AddShipType({design, race, -MAX_VALUE_MAGNITUDE, INT_MIN, -MAX_VALUE_MAGNITUDE,
                        -MAX_VALUE_MAGNITUDE, -MAX_VALUE_MAGNITUDE});
    battle.CreateGroup(zorg,
                       {INT_MAX, design, -MAX_VALUE_MAGNITUDE, -MAX_VALUE_MAGNITUDE, -MAX_VALUE_MAGNITUDE,
                        -MAX_VALUE_MAGNITUDE, cargo, -MAX_VALUE_MAGNITUDE},
                       sink);
    Record({INT_MAX}, 2000000000, {{UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX}});
    const std::string text = Written(battle);
    std::size_t widest = 0;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        widest = std::max(widest, end - at + 1);
    }
    EXPECT_LE(widest, kMaxRowBytes) << text;
    EXPECT_GT(widest, 350u) << "the widest row is near the limit";
}

class SavingLosesNothing : public Writer {
protected:
    void SetUp() override
    {
        folder = TestDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder);
        target = (folder / "battle.txt").string();
        WriteTestFile(fs::relative(target, TestDir()).string(), "the old file\n");
        ASSERT_EQ(ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", sink), ReadResult::Read);
    }
    // Every file of the folder, to see that nothing is left behind.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder;
    std::string target;
};

// The old file is replaced, not overwritten: whoever still reads it reads it whole.
TEST_F(SavingLosesNothing, ReplacesTheFileAndKeepsItsPermissions)
{
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(target.c_str(), 1234, 5678), 0);
    }
    const int old = open(target.c_str(), O_RDONLY);
    EXPECT_TRUE(WriteBattleFile(battle, target));
    char kept[64] = {};
    EXPECT_EQ(read(old, kept, sizeof kept), 13);
    close(old);
    EXPECT_STREQ(kept, "the old file\n");
    EXPECT_EQ(ReadTestFile(target), ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt"));
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat status;
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    if (root) {
        EXPECT_EQ(status.st_uid, 1234u) << "the owner is kept";
        EXPECT_EQ(status.st_gid, 5678u);
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"battle.txt"});

    // A new file gets the permissions that the process's mask allows.
    const mode_t mask = umask(027);
    EXPECT_TRUE(WriteBattleFile(battle, (folder / "new.txt").string()));
    umask(mask);
    EXPECT_EQ(fs::status(folder / "new.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SavingLosesNothing, LinksAreFollowedAndStay)
{
    const fs::path link = folder / "link.txt";
    fs::create_symlink("battle.txt", link);
    EXPECT_TRUE(WriteBattleFile(battle, link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadTestFile(target), ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt"));

    // A dangling link, through a second link, gets the file it points to.
    fs::create_directories(folder / "sub");
    fs::create_symlink("sub/new.txt", folder / "dangling.txt");
    fs::create_symlink("dangling.txt", folder / "second.txt");
    EXPECT_TRUE(WriteBattleFile(battle, (folder / "second.txt").string()));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.txt"));
    EXPECT_EQ(ReadTestFile((folder / "sub" / "new.txt").string()),
              ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt"));
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"battle.txt", "dangling.txt", "link.txt", "second.txt", "sub"}));
}

// Targets that are no regular files are written in place and stay what they were; a
// name of an open descriptor writes through it, where it stands and with its flags.
TEST_F(SavingLosesNothing, OtherTargetsAreWrittenInPlace)
{
    const std::string expected = ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt");
    EXPECT_TRUE(WriteBattleFile(battle, "/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CFifoReader reader(fifo.string());
    EXPECT_TRUE(WriteBattleFile(battle, fifo.string()));
    EXPECT_EQ(reader.Received(), expected);
    EXPECT_TRUE(fs::is_fifo(fifo));

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_TRUE(WriteBattleFile(battle, "/dev/fd/" + std::to_string(pipeEnds[1])));
    close(pipeEnds[1]);
    std::string piped(expected.size() + 1, '\0');
    piped.resize(
        static_cast<std::size_t>(std::max<ssize_t>(0, read(pipeEnds[0], piped.data(), piped.size()))));
    close(pipeEnds[0]);
    EXPECT_EQ(piped, expected);

    const int appending = open(target.c_str(), O_WRONLY | O_APPEND);
    EXPECT_TRUE(WriteBattleFile(battle, "/proc/self/fd/" + std::to_string(appending)));
    close(appending);
    EXPECT_EQ(ReadTestFile(target), "the old file\n" + expected) << "what stood before stays";
    EXPECT_EQ(Files(), (std::vector<std::string>{"battle.txt", "fifo"}));
}

TEST_F(SavingLosesNothing, FailuresGiveTheReasonAndLeaveTheOldFile)
{
    fs::create_symlink("loop", folder / "loop");
    const struct Case {
        std::string path;
        int error;
    } cases[] = {
        {(folder / "missing" / "battle.txt").string(), ENOENT},
        {folder.string(), EISDIR},
        {(folder / "new" / "").string(), EISDIR},
        {target + "/battle.txt", ENOTDIR},
        {"", ENOENT},
        {(folder / "loop").string(), ELOOP},
        {"/dev/full", ENOSPC},
    };
    for (const Case& c : cases) {
        const COutcome<void> saved = WriteBattleFile(battle, c.path);
        EXPECT_EQ(ErrorOf(saved), c.error) << c.path << ": " << std::strerror(ErrorOf(saved));
        if (!saved) {
            EXPECT_EQ(saved.Failure().what, c.path);
        }
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // A full disk: the file size limit lets the first bytes through and stops the rest.
    EXPECT_EQ(ErrorOf(WithFileSizeLimit(1000, [&] { return WriteBattleFile(battle, target); })), EFBIG);

    EXPECT_EQ(ReadTestFile(target), "the old file\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"battle.txt", "loop"}));
}

// A FIFO is never waited for: without a reader the save fails at once; a reader that
// leaves makes the write fail with the broken pipe.
TEST_F(SavingLosesNothing, FifosWithoutAReaderFailAtOnce)
{
    const auto ignored = std::signal(SIGPIPE, SIG_IGN);
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf(WriteBattleFile(battle, fifo.string())), ENXIO);

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_EQ(ErrorOf(SaveFile(fifo.string(),
                               [&](std::FILE* out) {
                                   close(reader); // the reader leaves before a byte is written
                                   return WriteBattle(battle, out);
                               })),
              EPIPE);
    EXPECT_TRUE(fs::is_fifo(fifo));
    std::signal(SIGPIPE, ignored);
}

// Runs the save in a child process as a user who owns none of the files, and returns
// 0 when it saved, otherwise its errno: as nobody when the tests run as root, who may
// write anything.
int SaveAsAnotherUser(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(255);
        _exit(ErrorOf(SaveFile(path, write)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SaveAsAnotherUser(const CBattle& battle, const std::string& path)
{
    return SaveAsAnotherUser(path, [&battle](std::FILE* out) { return WriteBattle(battle, out); });
}

// A file that the user may not write is not replaced, whoever may write its folder; a
// file that the user may write in a folder that the user may not is written in place.
TEST_F(SavingLosesNothing, WriteProtectionIsKept)
{
    const bool root = geteuid() == 0;
    const uid_t other = root ? 65534 : geteuid();
    fs::permissions(TestDir(), fs::perms::owner_all | fs::perms::others_exec); // nobody passes through
    fs::permissions(folder, fs::perms::all);                                   // and may make files here
    const std::string readOnly = (folder / "read-only.txt").string();
    WriteTestFile(fs::relative(readOnly, TestDir()).string(), "read only\n");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(chown(readOnly.c_str(), other, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(SaveAsAnotherUser(battle, readOnly), EACCES);
    EXPECT_EQ(ReadTestFile(readOnly), "read only\n");
    if (root) {
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        EXPECT_EQ(SaveAsAnotherUser(battle, target), EACCES) << "another's file in a folder one may write";
        EXPECT_EQ(ReadTestFile(target), "the old file\n");
        struct stat status;
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 0u);
    }

    const fs::path closed = folder / "closed";
    fs::create_directories(closed);
    const std::string writable = (closed / "writable.txt").string();
    WriteTestFile(fs::relative(writable, TestDir()).string(), std::string(5000, 'x'));
    fs::permissions(writable, fs::perms::all);
    struct stat before, after;
    ASSERT_EQ(stat(writable.c_str(), &before), 0);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    EXPECT_EQ(SaveAsAnotherUser(battle, writable), 0);
    EXPECT_EQ(ReadTestFile(writable), ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt")) << "the rest cut off";
    ASSERT_EQ(stat(writable.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written where it stands";
    // Nothing is cut before the whole content is made: a writing that gives up leaves it.
    EXPECT_EQ(SaveAsAnotherUser(writable,
                                [](std::FILE* out) {
                                    std::fputs("the start of another file", out);
                                    return false;
                                }),
              EIO);
    EXPECT_EQ(ReadTestFile(writable), ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt"));
    fs::permissions(closed, fs::perms::owner_all);
    fs::permissions(TestDir(), fs::perms::owner_all);
}

// What saves of the target that were killed left behind goes with the next save of it;
// the temporary of a save still writing (locked), others' files and other names stay.
TEST_F(SavingLosesNothing, LeftoversOfKilledSavesAreRemoved)
{
    const auto make = [this](const std::string& name) {
        WriteTestFile(fs::relative(folder / name, TestDir()).string(), "left over\n");
        return (folder / name).string();
    };
    make(".battle.txt.AbCd1234");
    make(".battle.txt.zzzzzzzz");
    const int writing = open(make(".battle.txt.Writing1").c_str(), O_RDONLY);
    ASSERT_EQ(flock(writing, LOCK_EX), 0);
    make(".battle.txt.short");
    make(".other.txt.AbCd1234");
    make("battle.txt.AbCd1234");
    std::vector<std::string> kept = {".battle.txt.Writing1", ".battle.txt.short", ".other.txt.AbCd1234",
                                     "battle.txt", "battle.txt.AbCd1234"};
    if (geteuid() == 0) {
        ASSERT_EQ(chown(make(".battle.txt.Another1").c_str(), 1234, 1234), 0);
        kept.insert(kept.begin(), ".battle.txt.Another1");
    }
    EXPECT_TRUE(WriteBattleFile(battle, target));
    EXPECT_EQ(Files(), kept);
    EXPECT_EQ(ReadTestFile(target), ReadTestFile(SKIRMA_EXAMPLES "/skirmish.txt"));
    close(writing);
}

} // namespace
