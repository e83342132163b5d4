/*
 * Feeds small battle files to the reader and compares the battle it builds, and the messages it
 * sends, with what is expected. A test writes its text to a file in the test folder or hands it
 * over in memory, reads it into the fixture's battle, and then turns races, designs and groups
 * into short strings, so that a failure shows whole rows. Messages are compared word for word with
 * their file and line, so a change of wording in the reader shows up here. The sink gathers
 * messages over all reads of one test, in the order they came.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "random/battlerandom.h"
#include "tests/recordingsink.h"
#include "tests/testutil.h"
#include "textio/linereader.h"
#include "textio/reader.h"
#include "textio/scanning.h"

namespace {

// The test framework builds a new fixture for each test, so a test starts with an empty battle and
// an empty sink. Several reads within one test share both.
class Reader : public ::testing::Test {
protected:
    // The contents are written byte for byte as given, NULs and carriage returns included, since
    // they travel as a std::string with its length. A test that reads twice under the default name
    // uses the same path twice.
    COutcome<ReadResult> Read(const std::string& contents, const std::string& name = "battle.txt")
    {
        return ReadBattleFile(battle, WriteTestFile(name, contents), sink);
    }

    std::vector<std::string> RaceNames() const
    {
        // The names come in the order of the race indices, which is what the tests rely on when
        // they pass 0, 1 or 2 to AtWar and Groups.
        std::vector<std::string> names;
        for (const auto& race : battle.Races().races)
            names.push_back(race->name);
        return names;
    }

    // "race/design D A W S C" for every design in the order of the collection.
    std::vector<std::string> Designs() const
    {
        std::vector<std::string> designs;
        for (const CShipType& t : battle.ShipTypes())
            designs.push_back(t.race + "/" + t.name + " " + Num(t.drive) + " " + std::to_string(t.attacks) +
                              " " + Num(t.weapons) + " " + Num(t.shields) + " " + Num(t.cargo));
        return designs;
    }

    // "ships design D W S C cargo Q" for every group of the race.
    std::vector<std::string> Groups(int race) const
    {
        // The race is an index into the collection and must exist; check RaceNames first when a
        // test may have read none. A group without cargo shows as "- 0".
        std::vector<std::string> groups;
        for (const auto& g : battle.Races().races[race]->groups)
            groups.push_back(std::to_string(g->ships) + " " + g->typeName + " " + Num(g->driveTech) + " " +
                             Num(g->weaponsTech) + " " + Num(g->shieldsTech) + " " + Num(g->cargoTech) + " " +
                             g->cargoType + " " + Num(g->cargoQuantity));
        return groups;
    }

    // Six significant digits with trailing zeros dropped: 2.50 becomes "2.5" and 1e15 becomes
    // "1e+15". Two numbers that differ beyond the sixth digit look the same here, so a test of
    // finer differences needs another comparison.
    static std::string Num(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    CRecordingMessageSink sink;
    // Declared before the battle, which is constructed with it: members are initialized in the
    // order of their declaration and destroyed in reverse.
    CBattleRandom random;
    CBattle battle{random};
};

// A file in which nothing of a battle is found is read, and reported; a single
// heading is a battle (of a race without designs).
TEST_F(Reader, FilesWithoutABattleAreReported)
{
    const std::string noBattle = " holds no battle: no race, ship design or group was found.";
    const std::string empty = WriteTestFile("empty.txt", "");
    EXPECT_EQ(ReadBattleFile(battle, empty, sink), ReadResult::NoBattle);
    // The length 17 is passed because the bytes contain NULs; without it the string would end at
    // the first one.
    const std::string picture =
        WriteTestFile("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0", 17));
    EXPECT_EQ(ReadBattleFile(battle, picture, sink), ReadResult::NoBattle);
    // Some lines resemble parts of a battle: "12 apples" starts like a group row, but no groups
    // table is open, and "At War" is a real heading whose one row has too few words. Neither
    // yields a race, so the answer is still NoBattle.
    const std::string note =
        WriteTestFile("note.txt", "Just a note\n\n12 apples\nSample Battle\nAt War\nx\n");
    EXPECT_EQ(ReadBattleFile(battle, note, sink), ReadResult::NoBattle);
    EXPECT_TRUE(RaceNames().empty());
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"File " + empty + noBattle, "File " + picture + noBattle,
                                        "File " + note + noBattle}));
    // Cleared so that the check at the end speaks of the next read alone.
    sink.messages.clear();
    EXPECT_EQ(Read("Zorg Groups\n"), ReadResult::Read);
    EXPECT_EQ(RaceNames(), std::vector<std::string>{"Zorg"});
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Reader, FilesThatCannotBeReadLeaveTheModelAlone)
{
    // A race put in beforehand shows whether a failed read touches the model: a reader that
    // cleared the battle before opening the file would lose it.
    battle.AddRace("Kept", sink);
    ExpectUnreadableFilesFail([this](const std::string& path) { return ReadBattleFile(battle, path, sink); });
    EXPECT_EQ(RaceNames(), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Reader, ShipTypesTable)
{
    // The line of column letters is not taken for a design, and words after the fifth number,
    // "extra 99", are ignored. The first blank line follows the Tech row and leaves the table
    // open, so Fighter is read; the second follows a design and closes it, so Cruiser is not.
    EXPECT_EQ(Read("Zorg Ship Types\n"
                   "N   D   A   W   S   C\n"
                   "Drone 1 0 0 0 0\n"
                   "Tech 1 1.5 1.2 1.0 1.0\n"
                   "\n"
                   "Fighter 2.5 1 1.2 1 0 extra 99\n"
                   "Drone 3 1 1.5 2 0.5\n"
                   "\n"
                   "Cruiser 15 3 4 12 0\n"),
              ReadResult::Read);
    EXPECT_EQ(RaceNames(), std::vector<std::string>{"Zorg"});
    // The replaced Drone keeps its first place, ahead of Fighter.
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Zorg/Drone 3 1 1.5 2 0.5", "Zorg/Fighter 2.5 1 1.2 1 0"}))
        << "a Tech row keeps the table open; the second Drone row replaces the first; the blank line after a "
           "row "
           "closes the table";
    EXPECT_EQ(battle.Races().races[0]->groupCount, 0);
}

TEST_F(Reader, RelationRowsSetOneDirection)
{
    // The relation is told by how the word begins, whatever its case: "war" and "Wary" mean war,
    // "peaceful" means peace. Rows with fewer than three words are skipped without a message,
    // while a third word of another kind is reported.
    EXPECT_EQ(Read("At War\n"
                   "Zorg Peace Xan\n"
                   "zorg war xan\n"
                   "Xan Wary Quelt\n"
                   "Quelt peaceful Zorg trailing words\n"
                   "Lonely\n"
                   "Two words\n"
                   "Zorg Neutral Xan\n"),
              ReadResult::Read);
    // Names are compared with their case, so Zorg and zorg are two races. Indices follow the order
    // in which names are first met: Zorg 0, Xan 1, zorg 2, xan 3, Quelt 4.
    EXPECT_EQ(RaceNames(), (std::vector<std::string>{"Zorg", "Xan", "zorg", "xan", "Quelt"}));
    // The later Neutral row changes nothing: the peace set by the first row stands.
    EXPECT_EQ(battle.AtWar(0, 1), 0);
    // No row says how Xan stands toward Zorg, so this is the relation that races start with.
    EXPECT_EQ(battle.AtWar(1, 0), 1) << "Xan stays at war with Zorg";
    EXPECT_EQ(battle.AtWar(2, 3), 1);
    EXPECT_EQ(battle.AtWar(1, 4), 1);
    EXPECT_EQ(battle.AtWar(4, 0), 0);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"File " + (TestDir() / "battle.txt").string() +
                                                      ", line 8: expected War or Peace, found Neutral\n"
                                                      "Line: Zorg Neutral Xan"});
}

TEST_F(Reader, TheMessageNamesThePathAndThePhysicalLine)
{
    EXPECT_EQ(Read("\n\n\nAt War\n" + std::string(200, 'x') + "\r\n Zorg \t Neutral  Xan \n", "battle.txt"),
              ReadResult::Read);
    // Lines 1 to 3 blank, 4 the heading, 5 the long line.
    ASSERT_EQ(sink.messages.size(), 1u);
    // The quoted line is trimmed at both ends and its tab becomes one space. The spaces within
    // stay, hence three before Neutral and two before Xan.
    EXPECT_EQ(sink.messages[0],
              "File " + (TestDir() / "battle.txt").string() +
                  ", line 6: expected War or Peace, found Neutral\nLine: Zorg   Neutral  Xan");
}

TEST_F(Reader, GroupsRows)
{
    // After the four technologies come the cargo type and its quantity; both may be missing, and
    // what follows them is ignored. The form "[6,Drone]" reads as "6 Drone". The blank line under
    // the column heading does not close the table, as no row has come yet.
    EXPECT_EQ(Read("Zorg Ship Types\n"
                   "Drone 1 0 0 0 0\n"
                   "\n"
                   "Zorg Groups\n"
                   "   #  T   D  W  S  C  T  Q  L  Av  Min  Max  Sd\n"
                   "\n"
                   "12 Drone 1.5 1.2 1.0 1.0 COL 2.50 12 11.340 9 12 0.812\n"
                   "3 Drone 1 0 1 1 MAT\n"
                   "4 Drone 1 0 1 1\n"
                   "5 Cruiser 1 1 1 1\n"
                   "[6,Drone] 2 0 1 2 - 4\n"),
              ReadResult::Read);
    // The row with the unknown design is dropped and reported, and the row after it is still read.
    EXPECT_EQ(Groups(0), (std::vector<std::string>{"12 Drone 1.5 1.2 1 1 COL 2.5", "3 Drone 1 0 1 1 MAT 0",
                                                   "4 Drone 1 0 1 1 - 0", "6 Drone 2 0 1 2 - 4"}));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"File " + (TestDir() / "battle.txt").string() +
                                                      ", line 10: Error!  Could not find ship type Cruiser "
                                                      "in data file\nLine: 5 Cruiser 1 1 1 1"});
    // The first row carries results of an earlier run, among them a minimum of 9. The statistics
    // start from the number of ships instead, so the minimum is 12.
    const CGroupStatistics& first = battle.Statistics().races[0].groups[0];
    EXPECT_EQ(first.left, 12);
    EXPECT_EQ(first.minLeft, 12);
    EXPECT_EQ(first.sumLeft, 0u) << "results in the file are not read back";
}

TEST_F(Reader, DesignsMustComeBeforeTheirGroups)
{
    // The design is looked up at the moment its group row is read. The table further down comes
    // too late, and nothing goes back to the row.
    EXPECT_EQ(Read("Zorg Groups\n"
                   "3 Drone 1 0 1 1\n"
                   "\n"
                   "Zorg Ship Types\n"
                   "Drone 1 0 0 0 0\n"),
              ReadResult::Read);
    EXPECT_EQ(battle.Races().races[0]->groupCount, 0);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"File " + (TestDir() / "battle.txt").string() +
                                                      ", line 2: Error!  Could not find ship type Drone in "
                                                      "data file\nLine: 3 Drone 1 0 1 1"});
}

// A long line is one row however long: no phantom designs or groups from its pieces,
// no table closed by an empty piece. A line beyond the limit is passed over.
TEST_F(Reader, LongLinesAreRowsWhole)
{
    // The longest name that is still accepted, so that a row is long even before it is padded.
    const std::string name(kMaxNameLength, 'N');
    const std::string row = "3 " + name + " 1 0 1 1";
    // Ghost stands 320 spaces behind a complete design on the same line; a reader that cut lines
    // into pieces could take it for a design of its own. The line of sevens is one character over
    // the limit. The padding is an unsigned difference: the row, ten characters longer than the
    // name, must not exceed 356, or the count wraps round to a huge one.
    EXPECT_EQ(Read("Zorg Ship Types\n" + name + " 1 0 0 0 0 " + std::string(320, ' ') + "Ghost 1 0 0 0 0\n" +
                   std::string(CLineReader::kMaxLineLength + 1, '7') + "\n\nZorg Groups\n" + row +
                   std::string(2 * 178 - row.size(), ' ') + "\n4 " + name + " 1 0 1 1\n"),
              ReadResult::Read);
    EXPECT_EQ(Designs(), std::vector<std::string>{"Zorg/" + name + " 1 0 0 0 0"});
    EXPECT_EQ(Groups(0),
              (std::vector<std::string>{"3 " + name + " 1 0 1 1 - 0", "4 " + name + " 1 0 1 1 - 0"}));
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"File " + (TestDir() / "battle.txt").string() +
                                       ", line 3: the line is longer than 65536 characters and "
                                       "is passed over"});
}

// Numbers that the writer could not write back are read as 0, reported once a line.
TEST_F(Reader, NumbersBeyondTheFileAreReadAsZero)
{
    // The bound is 1e15 in size, itself included: Probe keeps 1e15 and -1e15, while
    // 1.0000000000000002e15 becomes 0. Infinities, NaN and 1e999, which no double holds, become 0
    // as well.
    EXPECT_EQ(Read("Zorg Ship Types\n"
                   "Drone 1e308 1 inf -nan 1e999\n"
                   "Probe 1e15 1 -1e15 2.5 0\n"
                   "\n"
                   "Zorg Groups\n"
                   "3 Drone 1.0000000000000002e15 1 1 1 COL 1e16\n"),
              ReadResult::Read);
    EXPECT_EQ(Designs(),
              (std::vector<std::string>{"Zorg/Drone 0 1 0 0 0", "Zorg/Probe 1e+15 1 -1e+15 2.5 0"}));
    EXPECT_EQ(Groups(0), std::vector<std::string>{"3 Drone 0 1 1 1 COL 0"});
    const std::string where = "File " + (TestDir() / "battle.txt").string() + ", line ";
    const std::string what = std::string(": ") + kUnwritableNumbers + "\nLine: ";
    // The Drone row has four such numbers and the group row two, yet one message comes for each
    // row.
    EXPECT_EQ(sink.messages, (std::vector<std::string>{where + "2" + what + "Drone 1e308 1 inf -nan 1e999",
                                                       where + "6" + what +
                                                           "3 Drone 1.0000000000000002e15 1 1 1 COL 1e16"}));
}

TEST_F(Reader, PastedReportTablesArePassedOver)
{
    EXPECT_EQ(ReadBattleFile(battle, SKIRMA_TEST_DATA "/pasted-report.txt", sink), ReadResult::Read);
    EXPECT_EQ(RaceNames(), (std::vector<std::string>{"Zorg", "Xan"}));
    EXPECT_EQ(battle.AtWar(0, 1), 1);
    EXPECT_EQ(battle.AtWar(1, 0), 1);
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Zorg/Gunship 4 2 2 4 0", "Zorg/Drone 1 0 0 0 0",
                                                   "Xan/Spiker 3 1 3.5 2 0"}));
    EXPECT_EQ(Groups(0),
              (std::vector<std::string>{"15 Gunship 2.1 1.8 1.5 1 - 0", "6 Drone 2.1 0 1.5 1 COL 2.5"}));
    EXPECT_EQ(Groups(1), (std::vector<std::string>{"9 Spiker 1.5 2.2 1 1 - 0", "4 Spiker 1.5 2.2 1 1 - 0"}))
        << "the List Of table is passed over; the Fleet line returns to the groups table";
    // The tables passed over leave no message: text that belongs to no battle table is not an
    // error.
    EXPECT_TRUE(sink.messages.empty());
}

// Text held in memory, as pasted from a report, reads as the file of it does; the
// messages name it as they are told.
TEST_F(Reader, TextInMemoryReadsAsTheFileOfIt)
{
    // Opened in binary so that the text has the very bytes of the file, line ends included.
    std::ifstream in(SKIRMA_TEST_DATA "/pasted-report.txt", std::ios::binary);
    // The parentheses round the first iterator are needed: without them the line would declare a
    // function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ReadBattleText(battle, text, "Clipboard", sink), ReadResult::Read);
    EXPECT_EQ(RaceNames(), (std::vector<std::string>{"Zorg", "Xan"}));
    EXPECT_EQ(Groups(1), (std::vector<std::string>{"9 Spiker 1.5 2.2 1 1 - 0", "4 Spiker 1.5 2.2 1 1 - 0"}));
    // The battle was filled by the read before, yet the empty text gives NoBattle: the answer is
    // about what was read.
    EXPECT_EQ(ReadBattleText(battle, "", "Clipboard", sink), ReadResult::NoBattle);
    // Tabs before a heading do not hide it, and a blank line between the heading and its first row
    // leaves the table open. A faulty row does not keep the text from counting as read.
    EXPECT_EQ(ReadBattleText(battle, "\t\tAt War\n\nZorg Maybe Xan\n", "Clipboard", sink), ReadResult::Read);
    // The last message is taken because the sink still holds what the earlier reads sent.
    EXPECT_EQ(sink.messages.back(),
              "File Clipboard, line 3: expected War or Peace, found Maybe\nLine: Zorg Maybe Xan");
}

TEST_F(Reader, TheExampleBattle)
{
    EXPECT_EQ(ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", sink), ReadResult::Read);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(RaceNames(), (std::vector<std::string>{"Zorg", "Xan", "Quelt"}));
    // Row i holds how race i stands toward the others. Zorg and Quelt are at peace both ways, Xan
    // is at war with both, and no race is at war with itself.
    const int expected[3][3] = {{0, 1, 0}, {1, 0, 1}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(battle.AtWar(i, j), expected[i][j]) << i << " toward " << j;
    EXPECT_EQ(battle.ShipTypes().size(), 10u);
    EXPECT_EQ(Groups(0),
              (std::vector<std::string>{"20 Fighter 1.5 1.2 1 1 - 0", "4 Cruiser 1.5 1.2 1.1 1 - 0",
                                        "10 Drone 1 0 1 1 - 0", "3 Hauler 1.5 0 1 1.2 COL 6"}));
    EXPECT_EQ(Groups(1),
              (std::vector<std::string>{"12 Raider 1.8 1.5 1.3 1 - 0", "2 Bastion 1.2 1.3 1.5 1 - 0",
                                        "5 Freighter 1 0 1 1.5 MAT 12.5"}));
    EXPECT_EQ(Groups(2).size(), 3u);
}

TEST_F(Reader, TheRaceYourAndAByteOrderMark)
{
    // The three bytes of the mark must be skipped, or they would become part of the first heading.
    // "List Of Your Groups" opens no groups table and makes no race of its own. When editing the
    // text, keep a letter from A to F from following the mark directly: it would be read as part
    // of the hexadecimal escape.
    EXPECT_EQ(Read("\xEF\xBB\xBFYour Ship Types\nDrone 1 0 0 0 0\n\nList Of Your Groups\n\nYour Groups\n3 "
                   "Drone 1 0 1 1\n"),
              ReadResult::Read);
    EXPECT_EQ(RaceNames(), std::vector<std::string>{"Your"});
    EXPECT_EQ(Designs(), std::vector<std::string>{"Your/Drone 1 0 0 0 0"});
    EXPECT_EQ(Groups(0), std::vector<std::string>{"3 Drone 1 0 1 1 - 0"});
    // Three headings contain Your, the List Of heading among them, and three messages come.
    EXPECT_EQ(sink.messages, std::vector<std::string>(3, "'Your' race not specified.\n"));
}

TEST_F(Reader, NothingIsStoredForRacesBeyondTheRelationTable)
{
    std::string file = "At War\n";
    // Fills the table to its last place with R0 up to MAX_RACE - 1, so that Extra is the first
    // race too many.
    for (int i = 0; i < MAX_RACE; ++i)
        file += "R" + std::to_string(i) + " War R0\n";
    file += "Extra Peace R1\nR1 Peace Extra\nR2 Peace R3\n\n"
            "Extra Ship Types\nDrone 1 0 0 0 0\n\nExtra Groups\n3 Drone 1 0 1 1\n\n";
    EXPECT_EQ(Read(file), ReadResult::Read);
    EXPECT_EQ(battle.Races().raceCount, MAX_RACE);
    EXPECT_EQ(battle.FindRace("Extra"), std::nullopt);
    // No row relates R1 to R19, so this is the relation at the start, unharmed by the rows that
    // name Extra. The index needs MAX_RACE to be at least 20.
    EXPECT_EQ(battle.AtWar(1, 19), 1);
    EXPECT_EQ(battle.AtWar(2, 3), 0) << "rows of known races are still read";
    EXPECT_TRUE(battle.ShipTypes().empty());
    for (const auto& race : battle.Races().races)
        EXPECT_EQ(race->groupCount, 0);
    // Extra is met four times: in two relation rows, one designs heading and one groups heading.
    EXPECT_EQ(sink.messages.size(), 4u) << "each try to add the race is reported";
}

// What the writer could not write back is reported with the line where it enters:
// the table of a race whose heading name would not come back, a row with such a name,
// a NUL, a count beyond int, a negative number of ships.
TEST_F(Reader, NamesAndCountsThatNoFileHoldsAreReportedWhereTheyEnter)
{
    // The part with the NUL is built with its length, 20 bytes, since a plain literal would end at
    // the NUL; adjust the number when that text changes. The cases stand on separate lines because
    // the messages below are told apart by their line.
    const std::string file =
        "\t\tBig Zorg Groups\n3 Drone 1 0 1 1\n\n"
        "Zorg Ship Types\nDrone 1 0 0 1 0\n" +
        std::string(81, 'L') +
        " 1 0 0 1 0\nProbe 1 3000000000 0 1 0\n\n"
        "Zorg Groups\n-10 Drone 1 0 1 1\n99999999999 Drone 1 0 1 1\n4 Drone 1 0 1 1 ResearchCOL\n" +
        std::string("5 Dr\0one 1 0 1 1\n7\n\n", 20) + "\t\t Groups\n1 Drone 1 0 1 1\n";
    EXPECT_EQ(Read(file), ReadResult::Read);
    EXPECT_EQ(RaceNames(), std::vector<std::string>{"Zorg"});
    // 3000000000 does not fit an int, so the attacks of Probe become 0, but the design stays.
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Zorg/Drone 1 0 0 1 0", "Zorg/Probe 1 0 0 1 0"}));
    // A bad count does not drop the row: -10 and 99999999999 give groups of 0 ships. The refused
    // cargo type costs the third group its cargo alone.
    EXPECT_EQ(Groups(0), (std::vector<std::string>{"0 Drone 1 0 1 1 - 0", "0 Drone 1 0 1 1 - 0",
                                                   "4 Drone 1 0 1 1 - 0"}));
    const std::string at = "File " + (TestDir() / "battle.txt").string() + ", line ";
    const std::string unwritable = std::string(": ") + kUnwritableNumbers + "\nLine: ";
    EXPECT_EQ(
        sink.messages,
        (std::vector<std::string>{
            at + "1: the race name 'Big Zorg' cannot be written to a battle file (it holds white space, a "
                 "NUL, \"[\", \",\" or \"]\"); its table is passed over\nLine: Big Zorg Groups",
            at + "6: the design name '" + std::string(81, 'L') +
                "' cannot be written to a battle file (it is longer than 80 bytes); the row is passed "
                "over\nLine: " +
                std::string(81, 'L') + " 1 0 0 1 0",
            at + "7" + unwritable + "Probe 1 3000000000 0 1 0",
            at + "10: a negative number of ships is read as 0\nLine: -10 Drone 1 0 1 1",
            at + "11" + unwritable + "99999999999 Drone 1 0 1 1",
            at + "12: the cargo type 'ResearchCOL' cannot be written to a battle file (it begins with "
                 "\"Research\"); the group has none\nLine: 4 Drone 1 0 1 1 ResearchCOL",
            at + "13: a NUL character is read as a space\nLine: 5 Dr one 1 0 1 1",
            at + "13: Error!  Could not find ship type Dr in data file\nLine: 5 Dr one 1 0 1 1",
            at + "14: the design name '' cannot be written to a battle file (it is empty); the row is passed "
                 "over\nLine: 7",
            at + "16: the race name '' cannot be written to a battle file (it is empty); its table is "
                 "passed over\nLine: Groups"}));
}

} // namespace
