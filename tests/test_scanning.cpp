/*
 * Checks how report text is taken apart: bytes into lines, lines into kinds and sections, lines
 * into words, and words into numbers and names. The ClassifyLine tests pass a run of lines through
 * one ScanState, because earlier lines decide what a later one means; the word, number and name
 * tests work on a single text at a time. The LineReader tests write bytes to a file, read it
 * through CLineReader with a recording sink, and compare the lines, their numbers, the messages
 * and the error code. Numbers are compared exactly, the reals partly against strtod.
 */
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "tests/recordingsink.h"
#include "tests/testutil.h"
#include "textio/linereader.h"
#include "textio/scanning.h"

namespace {

// One line of a report with what it must return and the state it must leave. The state carries
// over to the next step, so inserting or moving a step can change what the later ones should
// expect.
struct Step {
    const char* line;
    LineKind result;
    ReportSection section; // afterwards
    bool tableOpen;        // afterwards
};

// Each line is copied because CleanLine changes it in place; failures print it as it was written
// in the table.
void Walk(const std::vector<Step>& steps, const char* name)
{
    ScanState state;
    for (const Step& step : steps) {
        std::string line = step.line;
        CleanLine(line);
        EXPECT_EQ(ClassifyLine(state, line), step.result) << name << ": " << step.line;
        EXPECT_EQ(state.section, step.section) << name << ": " << step.line;
        EXPECT_EQ(state.tableOpen, step.tableOpen) << name << ": " << step.line;
    }
}

// Where a heading holds the words of several, the more specific one must win: "List Of Your
// Groups" also contains "Your Groups" and "Groups", and "Zorg Planets and Groups" counts as
// planets. Only ship types and groups return TableHeading; the other headings change the section
// and return Skip.
TEST(ClassifyLine, HeadingsAreTakenInOrder)
{
    // Battle and "Destroyed" lines have kinds of their own and leave section and table alone. A
    // report's title line clears both, after which a row of numbers opens a table again but is
    // skipped, as it belongs to no section.
    Walk({{"Your Planets", LineKind::Skip, SectYourPlanets, false},
          {"Zorg Planets", LineKind::Skip, SectPlanets, false},
          {"Zorg Planets and Groups", LineKind::Skip, SectPlanets, false},
          {"Unidentified Planets", LineKind::Skip, SectUnidentifiedPlanets, false},
          {"Uninhabited Planets", LineKind::Skip, SectUninhabitedPlanets, false},
          {"Status of Players", LineKind::Skip, SectStatusOfPlayers, false},
          {"Zorg Ship Types", LineKind::TableHeading, SectShipTypes, false},
          {"At War", LineKind::Skip, SectAtWar, false},
          {"Results", LineKind::Skip, SectResults, false},
          {"Incoming Groups", LineKind::Skip, SectIncoming, false},
          {"Your Groups", LineKind::TableHeading, SectYourGroups, false},
          {"List Of Your Groups", LineKind::TableHeading, SectListOfYourGroups, false},
          {"List Of Zorg Groups", LineKind::TableHeading, SectListOfGroups, false},
          {"Zorg Groups", LineKind::TableHeading, SectGroups, false},
          {"3 Drone 1 0 0 0", LineKind::DataRow, SectGroups, true},
          {"Zorg Battle at Zorg-3", LineKind::BattleAt, SectGroups, true},
          {"Sample Battle", LineKind::SampleBattle, SectGroups, true},
          {"12 Destroyed", LineKind::Destroyed, SectGroups, true},
          {"stray text", LineKind::Skip, SectGroups, true},
          {"xx Report for Zorg", LineKind::Skip, SectNone, false},
          {"1 2 3", LineKind::Skip, SectNone, true}},
         "headings");
}

// Blank lines between a heading and its first row are harmless; the column titles, which hold no
// digit, do not open the table either. Once a row has opened it, the next blank line closes it and
// ends the section, so "5 Drone" is skipped until "Fleet 1" sets the groups section again.
// Headings are case-sensitive: "zorg groups" is just a line without a digit.
TEST(ClassifyLine, TablesOpenAtTheirFirstRowAndCloseAtTheNextBlank)
{
    Walk({{"Zorg Groups", LineKind::TableHeading, SectGroups, false},
          {"#  T  D  W  S  C", LineKind::Skip, SectGroups, false},
          {"", LineKind::Skip, SectGroups, false},
          {" \t ", LineKind::Skip, SectGroups, false},
          {"3 Drone 1 0 0 0", LineKind::DataRow, SectGroups, true},
          {"4 Drone 1 0 0 0", LineKind::DataRow, SectGroups, true},
          {"", LineKind::Skip, SectNone, false},
          {"5 Drone 1 0 0 0", LineKind::Skip, SectNone, true},
          {"Fleet 1", LineKind::Skip, SectGroups, true},
          {"6 Drone 1 0 0 0", LineKind::DataRow, SectGroups, true},
          {"zorg groups", LineKind::Skip, SectGroups, true},
          {"7 Drone", LineKind::DataRow, SectGroups, true}},
         "groups");
    // In the war and route sections a row need not hold a digit to count as data and open the
    // table. A bare "Fleet" ends the routes section but leaves the table open.
    Walk({{"At War", LineKind::Skip, SectAtWar, false},
          {"Zorg Peace Xan", LineKind::DataRow, SectAtWar, true},
          {"", LineKind::Skip, SectNone, false},
          {"Your Routes", LineKind::Skip, SectYourRoutes, false},
          {"north east", LineKind::DataRow, SectYourRoutes, true},
          {"Fleet", LineKind::Skip, SectNone, true}},
         "rows without digits");
}

// Spaces, commas and square brackets separate, and a run of them makes no empty word. A word that
// begins with "Research" is dropped and the next one takes its place without being tested itself,
// so "ResearchA ResearchB" gives "ResearchB". With no word after it, it stays.
TEST(SplitWords, SeparatorsAndTheResearchRule)
{
    struct Case {
        const char* line;
        Words words;
    } cases[] = {
        {"[12,5] Drone", {"12", "5", "Drone"}},
        {"1,000", {"1", "000"}},
        {"A Research B", {"A", "B"}},
        {"Researcher X 2", {"X", "2"}},
        {"A B Research", {"A", "B", "Research"}},
        {"Research", {"Research"}},
        {"ResearchA ResearchB", {"ResearchB"}},
        {"Resear x", {"Resear", "x"}},
        {"", {}},
        {",,[]", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitWords(c.line), c.words) << c.line;
}

TEST(SplitWords, WordsAndNumbersByPosition)
{
    // Seventeen words, at positions 0 to 16, each a different way for a number to begin, break off
    // or be missing.
    const Words words =
        SplitWords("1.9 12x x 2.5e1 abc 0x10 inf nan -3.25x .5 5. 1e 1e+ -7 +8 2147483648 -2147483649");
    EXPECT_EQ(*WordAt(words, 2), "x");
    EXPECT_EQ(WordAt(words, 18), nullptr);
    EXPECT_EQ(WordAt(words, -1), nullptr);

    // Both read as far as the text is a decimal number and give 0 if it does not begin as one.
    // IntAt stops at the point, so "2.5e1" is 2 where RealAt gives 25; an exponent without digits
    // is ignored, "0x10" is 0, and whole numbers beyond int are held at its ends.
    const int ints[] = {1, 12, 0, 2, 0, 0, 0, 0, -3, 0, 5, 1, 1, -7, 8, INT_MAX, INT_MIN};
    const double reals[] = {1.9,          12,           0, 25, 0, 0, 0, 0, -3.25, 0.5, 5, 1, 1, -7, 8,
                            2147483648.0, -2147483649.0};
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(IntAt(words, k), ints[k]) << words[k];
        EXPECT_EQ(RealAt(words, k), reals[k]) << words[k];
    }
    // A position past the last word reads as 0, so the value alone does not tell a missing field
    // from a zero.
    EXPECT_EQ(IntAt(words, 17), 0);
    EXPECT_EQ(RealAt(words, 17), 0.0);
    EXPECT_EQ(IntAt(SplitWords("-2147483648 99999999999999999999"), 0), INT_MIN);
    // Twenty digits exceed 64 bits as well, and still end at INT_MAX instead of wrapping round.
    EXPECT_EQ(IntAt(SplitWords("99999999999999999999"), 0), INT_MAX);
}

// A number reads as strtod in the C locale reads its decimal beginning, to the last bit:
// ties between two doubles, very long digits, values below the smallest normal double
// and beyond the largest.
TEST(SplitWords, RealsAsStrtodReadsThem)
{
    // Among the ties, 9007199254740993 is 2^53 + 1 and goes to the even 2^53. The long text ending
    // in 125 is exactly 1 + 2^-53 and gives 1; the same ending in 126 lies just above the tie and
    // gives the next double.
    std::vector<std::string> texts = {"2.675", "+1.5", "-1.5", ".5", "5.", "-0", "00012.50", "1e-310", "4.9e-324",
                                      "2e-324", "1e-400", "1e999", "-1e999", "1.7976931348623157e308",
                                      "9007199254740993", "1.00000000000000011102230246251565404236316680908203125",
                                      "1.00000000000000011102230246251565404236316680908203126",
                                      "0.1000000000000000055511151231257827021181583404541015625",
                                      std::string(400, '9'), "0." + std::string(400, '0') + "1", "1.5e+3x", "12,5"};
    std::mt19937_64 random(5);
    // Up to 8 digits before the point, up to 9 after it and an exponent from -20 to 19. The
    // remainder is cast to int before 20 is taken off, as the unsigned difference would wrap.
    for (int i = 0; i < 20000; ++i)
        texts.push_back(std::to_string(random() % 100000000) + "." + std::to_string(random() % 1000000000) + "e" +
                        std::to_string(static_cast<int>(random() % 40) - 20));
    for (const std::string& text : texts) {
        // Both sides read the first word, not the whole text: "12,5" is split at the comma and
        // compared as 12.
        const Words words = SplitWords(text);
        // The tests run in the C locale.
        EXPECT_EQ(RealAt(words, 0), std::strtod(words[0].c_str(), nullptr)) << text;
    }
}

// Numbers that the writer's fixed-point columns could not write back read as 0 and are
// flagged; everything up to the bound, and what RealAt makes 0 anyway, is left alone.
TEST(SplitWords, BoundedRealsFlagWhatNoFileHolds)
{
    const Words words =
        SplitWords("1e15 -1e15 2.5 0 x inf Infantry 1.0000000000000002e15 -1e308 1e999 inf -nan nan");
    // The bound of 1e15 itself is kept, with either sign. "Infantry" only begins like infinity, so
    // it is a plain word that reads as 0 unflagged, while "inf" before it is flagged.
    const double kept[] = {1e15, -1e15, 2.5, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k) {
        bool unwritable = false;
        EXPECT_EQ(BoundedRealAt(words, k, unwritable), kept[k]) << words[k];
        EXPECT_EQ(unwritable, k == 5) << words[k];
    }
    // The first of these exceeds the bound by a fraction: doubles near 1e15 are 0.125 apart, so
    // the text does not round back to 1e15.
    for (int k = 7; k < 13; ++k) {
        bool unwritable = false;
        EXPECT_EQ(BoundedRealAt(words, k, unwritable), 0.0) << words[k];
        EXPECT_TRUE(unwritable) << words[k];
    }
    // Position 20 holds no word and would not be flagged by itself, yet the flag stays true. One
    // flag can thus be passed along several fields and looked at once at the end.
    bool unwritable = true;
    EXPECT_EQ(BoundedRealAt(words, 20, unwritable), 0.0);
    EXPECT_TRUE(unwritable) << "the flag is only ever set";
}

TEST(TextFunctions, SearchTrimAndHeadings)
{
    EXPECT_EQ(FindText("Ship Types", "Types"), 5u);
    // The match begun at 0 fails at the second "Ship"; the search must go on from there and find
    // the one at 5.
    EXPECT_EQ(FindText("Ship Ship Types", "Ship Types"), 5u);
    EXPECT_EQ(FindText("anything", ""), 0u);
    EXPECT_EQ(FindText("Ships", "Fleet"), std::nullopt);

    // Only the first occurrence is blanked, with as many spaces as it had characters, so what
    // follows keeps its position.
    std::string text = "a List Of b List Of";
    BlankText(text, "List Of");
    EXPECT_EQ(text, "a         b List Of");

    std::string blank = " \t \t ";
    TrimSpaces(blank);
    EXPECT_EQ(blank, "");
    EXPECT_TRUE(IsBlank("\t\r\n "));
    EXPECT_FALSE(IsBlank(" x "));
    EXPECT_TRUE(HasDigit("Zorg-3"));
    EXPECT_FALSE(HasDigit("Zorg"));

    // Tabs inside become single spaces and the ends are trimmed, line end included, but a double
    // space inside stays.
    std::string line = "\t Zorg\tPeace  Xan \r\n";
    CleanLine(line);
    EXPECT_EQ(line, "Zorg Peace  Xan");
    // The byte A0 is a no-break space in Latin-1 but also ends UTF-8 characters such as à (C3 A0),
    // which trimming it would cut in two.
    std::string high = "\xC3\xA9t\xC3\xA9 \xA0";
    CleanLine(high);
    EXPECT_EQ(high, "\xC3\xA9t\xC3\xA9 \xA0") << "bytes above 127 are no white space";

    // The race is what stands before the heading's own words, after any "List Of". "Your" comes
    // back like a name, a bare heading gives an empty one, and "Xan Ship Types Groups" is cut at
    // "Groups", not at "Ship Types".
    struct Case {
        const char* heading;
        const char* race;
    } cases[] = {{"Zorg Ship Types", "Zorg"},
                 {"List Of Your Groups", "Your"},
                 {"Two Words Groups", "Two Words"},
                 {"List Of Zorg Groups", "Zorg"},
                 {"Groups", ""},
                 {"Xan Ship Types Groups", "Xan Ship Types"}};
    for (const Case& c : cases)
        EXPECT_EQ(HeadingRaceName(c.heading), c.race) << c.heading;
}

// What one file gave: numbers[i] is the line number of lines[i], and error is an errno value, 0 if
// the file was read to its end.
struct ReadLines {
    std::vector<std::string> lines;
    std::vector<std::int64_t> numbers;
    std::vector<std::string> messages;
    int error = 0;
};

// Next returns false at the end of the file as well as on a failure, so the error is asked for
// after the loop.
ReadLines LinesOf(const std::string& path)
{
    CRecordingMessageSink sink;
    CLineReader reader(path, sink);
    ReadLines read;
    std::string line;
    while (reader.Next(line)) {
        read.lines.push_back(line);
        read.numbers.push_back(reader.LineNumber());
    }
    read.messages = sink.messages;
    read.error = reader.Error();
    return read;
}

// For contents that must read without error or message. Each call writes the same file name anew,
// so a test can call it repeatedly but keeps no earlier file.
std::vector<std::string> Lines(const std::string& contents)
{
    const ReadLines read = LinesOf(WriteTestFile("lines.txt", contents));
    EXPECT_EQ(read.error, 0);
    EXPECT_TRUE(read.messages.empty());
    return read.lines;
}

TEST(LineReader, LinesWholeWithoutTheirEnds)
{
    const std::string a178(178, 'a'), b400(400, 'b');
    EXPECT_EQ(Lines(a178 + "\nx"), (std::vector<std::string>{a178, "x"})) << "no empty piece after 178";
    // A line feed ends a line and does not begin another: two of them after the text make one
    // empty line, not two.
    EXPECT_EQ(Lines(b400 + "\n\n"), (std::vector<std::string>{b400, ""}));
    EXPECT_EQ(Lines(a178 + "\r\nx\r\n\r\n"), (std::vector<std::string>{a178, "x", ""}))
        << "CRLF reads like LF";
    // Just one return directly before the line feed belongs to the line end. The last return has
    // no line feed after it and stays as text.
    EXPECT_EQ(Lines("a\rb\r\r\n\r"), (std::vector<std::string>{"a\rb\r", "\r"})) << "other returns stay";
    EXPECT_EQ(Lines("\xEF\xBB\xBFZorg\n"), (std::vector<std::string>{"Zorg"})) << "byte-order mark skipped";
    // Two of the mark's three bytes are no mark, and a whole mark counts only at the start of the
    // file; in both cases the bytes stay in the line.
    EXPECT_EQ(Lines("\xEF\xBBZ\n"), (std::vector<std::string>{"\xEF\xBBZ"}));
    EXPECT_EQ(Lines("\xEFZ\n\xEF\xBB\xBF"), (std::vector<std::string>{"\xEFZ", "\xEF\xBB\xBF"}));
    // The length is given because a C string would end at the zero byte, which must survive inside
    // the line.
    EXPECT_EQ(Lines(std::string("a\0b\n", 4)), (std::vector<std::string>{std::string("a\0b", 3)}));
    EXPECT_EQ(Lines(""), std::vector<std::string>{});
}

// Lines up to the limit are whole, the line end and a byte-order mark not counted; a
// longer one is reported with its physical line number and passed over.
TEST(LineReader, OverlongLinesArePassedOver)
{
    const std::size_t limit = CLineReader::kMaxLineLength;
    const std::string longest(limit, 'x');
    // Five lines: one exactly at the limit behind a mark, one a character over, one of three times
    // the limit, a short one, and an overlong one that the end of the file cuts off. Lines passed
    // over still count, so "last" is number 4.
    const std::string path = WriteTestFile(
        "long.txt", "\xEF\xBB\xBF" + longest + "\r\n" + std::string(limit + 1, 'y') + "\n" +
                        std::string(3 * limit, 'z') + "\r\nlast\n" + std::string(limit + 1, 'w'));
    const ReadLines read = LinesOf(path);
    EXPECT_EQ(read.lines, (std::vector<std::string>{longest, "last"}));
    EXPECT_EQ(read.numbers, (std::vector<std::int64_t>{1, 4}));
    // The limit is written out here, so a change of kMaxLineLength needs a change of this text
    // too.
    const std::string passedOver = ": the line is longer than 65536 characters and is passed over";
    EXPECT_EQ(read.messages, (std::vector<std::string>{"File " + path + ", line 2" + passedOver,
                                                       "File " + path + ", line 3" + passedOver,
                                                       "File " + path + ", line 5" + passedOver}));
    EXPECT_EQ(read.error, 0);
}

TEST(LineReader, ReadingStopsWithTheReason)
{
    EXPECT_EQ(LinesOf((TestDir() / "missing.txt").string()).error, ENOENT);
    // A directory must end with an error as well, not read as an empty file.
    EXPECT_EQ(LinesOf(TestDir().string()).error, EISDIR);

    // A sparse file beyond the limit is refused before a byte of it is read; a stream
    // that never ends stops at the limit.
    const std::string huge = WriteTestFile("huge.txt", "Zorg Ship Types\n");
    std::filesystem::resize_file(huge, CLineReader::kMaxFileSize + 1);
    ReadLines read = LinesOf(huge);
    EXPECT_TRUE(read.lines.empty());
    EXPECT_EQ(read.error, EFBIG);
    // Exactly the limit is accepted. The zero bytes that fill up the file come after the first
    // line, so only that line is compared.
    std::filesystem::resize_file(huge, CLineReader::kMaxFileSize);
    EXPECT_EQ(LinesOf(huge).lines.front(), "Zorg Ship Types") << "up to the limit is read";

    // A device has no size to refuse beforehand, so here the limit has to take effect while bytes
    // are being read.
    read = LinesOf("/dev/zero");
    EXPECT_TRUE(read.lines.empty());
    EXPECT_TRUE(read.messages.empty()) << "a line cut off by the stop is no line";
    EXPECT_EQ(read.error, EFBIG);
}

} // namespace

namespace {

// With no line feed in the file each return ends a line, and two in a row make an empty one. In
// the second text a return comes before the line feed and must still stay, so the first return met
// cannot settle the matter.
TEST(LineReader, LoneCarriageReturnsEndTheLinesOfAFileWithoutLineFeeds)
{
    EXPECT_EQ(Lines("Zorg Groups\r\r3 Drone\rlast"),
              (std::vector<std::string>{"Zorg Groups", "", "3 Drone", "last"}));
    EXPECT_EQ(Lines("a\rb\nc\r"), (std::vector<std::string>{"a\rb", "c\r"})) << "a line feed decides";
}

// Whole numbers beyond int and every spelling of infinity and not-a-number are flagged;
// names that would not come back from a file are told with the reason.
TEST(SplitWords, NumbersAndNamesThatNoFileHolds)
{
    // Unlike IntAt, which holds such numbers at INT_MAX or INT_MIN, BoundedIntAt gives 0 and sets
    // the flag. Both ends of int are kept, and "007x" reads as 7.
    const Words words = SplitWords("2147483647 -2147483648 2147483648 -2147483649 99999999999999999999 007x");
    const int ints[] = {INT_MAX, INT_MIN, 0, 0, 0, 7};
    for (int k = 0; k < 6; ++k) {
        bool unwritable = false;
        EXPECT_EQ(BoundedIntAt(words, k, unwritable), ints[k]) << words[k];
        EXPECT_EQ(unwritable, k >= 2 && k <= 4) << words[k];
    }
    // Sign, letter case and the longer forms make no difference, as strtod accepts them all.
    for (const char* word : {"INF", "-Infinity", "NaN", "+nan(1)", "inf"}) {
        bool unwritable = false;
        EXPECT_EQ(BoundedRealAt(SplitWords(word), 0, unwritable), 0.0) << word;
        EXPECT_TRUE(unwritable) << word;
    }
    // The accepted names sit close to the refused ones: 80 characters pass and 81 do not, a digit
    // or hyphen is no separator, and bytes above 127 are allowed.
    for (const std::string& name : {std::string("Zorg"), std::string("Élan"), std::string("X-1"),
                                    std::string("Tech"), std::string(80, 'n')})
        EXPECT_EQ(UnwritableName(name), std::nullopt) << name;
    // Each fault would alter the name on reading: a space or comma splits it, SplitWords drops a
    // word beginning with "Research", and "Groups" inside a name can turn its line into a heading.
    // The zero byte counts as a separator and again needs the length given.
    const std::pair<std::string, NameFault> unwritable[] = {
        {std::string(), NameFault::Empty},    {std::string(81, 'n'), NameFault::TooLong},
        {"Big Zorg", NameFault::Separator},   {std::string("Zo\0rg", 5), NameFault::Separator},
        {"Xan,Q", NameFault::Separator},      {"ResearchX", NameFault::Research},
        {"MyGroups", NameFault::HeadingWord},
    };
    for (const auto& [name, fault] : unwritable)
        EXPECT_EQ(UnwritableName(name), fault) << name;
}

} // namespace
