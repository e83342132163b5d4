#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/testutil.h"
#include "textio/linereader.h"
#include "textio/scanning.h"

namespace {

struct Step {
    const char* line;
    int result;
    ReportSection section; // afterwards
    bool tableOpen;        // afterwards
};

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

TEST(ClassifyLine, HeadingsAreTakenInOrder)
{
    Walk({{"Your Planets", LineSkip, SectYourPlanets, false},
          {"Zorg Planets", LineSkip, SectPlanets, false},
          {"Zorg Planets and Groups", LineSkip, SectPlanets, false},
          {"Unidentified Planets", LineSkip, SectUnidentifiedPlanets, false},
          {"Uninhabited Planets", LineSkip, SectUninhabitedPlanets, false},
          {"Status of Players", LineSkip, SectStatusOfPlayers, false},
          {"Zorg Ship Types", LineTableHeading, SectShipTypes, false},
          {"At War", LineSkip, SectAtWar, false},
          {"Results", LineSkip, SectResults, false},
          {"Incoming Groups", LineSkip, SectIncoming, false},
          {"Your Groups", LineTableHeading, SectYourGroups, false},
          {"List Of Your Groups", LineTableHeading, SectListOfYourGroups, false},
          {"List Of Zorg Groups", LineTableHeading, SectListOfGroups, false},
          {"Zorg Groups", LineTableHeading, SectGroups, false},
          {"3 Drone 1 0 0 0", SectGroups, SectGroups, true},
          {"Zorg Battle at Zorg-3", LineBattleAt, SectGroups, true},
          {"Sample Battle", LineSampleBattle, SectGroups, true},
          {"12 Destroyed", LineDestroyed, SectGroups, true},
          {"stray text", LineSkip, SectGroups, true},
          {"xx Report for Zorg", LineSkip, SectNone, false},
          {"1 2 3", SectNone, SectNone, true}},
         "headings");
}

TEST(ClassifyLine, TablesOpenAtTheirFirstRowAndCloseAtTheNextBlank)
{
    Walk({{"Zorg Groups", LineTableHeading, SectGroups, false},
          {"#  T  D  W  S  C", LineSkip, SectGroups, false},
          {"", LineSkip, SectGroups, false},
          {" \t ", LineSkip, SectGroups, false},
          {"3 Drone 1 0 0 0", SectGroups, SectGroups, true},
          {"4 Drone 1 0 0 0", SectGroups, SectGroups, true},
          {"", LineSkip, SectNone, false},
          {"5 Drone 1 0 0 0", SectNone, SectNone, true},
          {"Fleet 1", LineSkip, SectGroups, true},
          {"6 Drone 1 0 0 0", SectGroups, SectGroups, true},
          {"zorg groups", LineSkip, SectGroups, true},
          {"7 Drone", SectGroups, SectGroups, true}},
         "groups");
    Walk({{"At War", LineSkip, SectAtWar, false},
          {"Zorg Peace Xan", SectAtWar, SectAtWar, true},
          {"", LineSkip, SectNone, false},
          {"Your Routes", LineSkip, SectYourRoutes, false},
          {"north east", SectYourRoutes, SectYourRoutes, true},
          {"Fleet", LineSkip, SectNone, true}},
         "rows without digits");
}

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
    const Words words =
        SplitWords("1.9 12x x 2.5e1 abc 0x10 inf nan -3.25x .5 5. 1e 1e+ -7 +8 2147483648 -2147483649");
    EXPECT_EQ(*WordAt(words, 2), "x");
    EXPECT_EQ(WordAt(words, 18), nullptr);
    EXPECT_EQ(WordAt(words, -1), nullptr);

    const int ints[] = {1, 12, 0, 2, 0, 0, 0, 0, -3, 0, 5, 1, 1, -7, 8, INT_MAX, INT_MIN};
    const double reals[] = {1.9,          12,           0, 25, 0, 0, 0, 0, -3.25, 0.5, 5, 1, 1, -7, 8,
                            2147483648.0, -2147483649.0};
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(IntAt(words, k), ints[k]) << words[k];
        EXPECT_EQ(RealAt(words, k), reals[k]) << words[k];
    }
    EXPECT_EQ(IntAt(words, 17), 0);
    EXPECT_EQ(RealAt(words, 17), 0.0);
    EXPECT_EQ(IntAt(SplitWords("-2147483648 99999999999999999999"), 0), INT_MIN);
    EXPECT_EQ(IntAt(SplitWords("99999999999999999999"), 0), INT_MAX);
}

TEST(TextFunctions, SearchTrimAndHeadings)
{
    EXPECT_EQ(FindText("Ship Types", "Types"), 5);
    EXPECT_EQ(FindText("Ship Ship Types", "Ship Types"), 5);
    EXPECT_EQ(FindText("anything", ""), 0);
    EXPECT_EQ(FindText("Ships", "Fleet"), -2);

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

    std::string line = "\t Zorg\tPeace  Xan \r\n";
    CleanLine(line);
    EXPECT_EQ(line, "Zorg Peace  Xan");
    std::string high = "\xC3\xA9t\xC3\xA9 \xA0";
    CleanLine(high);
    EXPECT_EQ(high, "\xC3\xA9t\xC3\xA9 \xA0") << "bytes above 127 are no white space";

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

std::vector<std::string> Pieces(const std::string& contents)
{
    CLineReader reader(WriteTestFile("pieces.txt", contents));
    EXPECT_TRUE(reader.IsOpen());
    std::vector<std::string> pieces;
    std::string piece;
    while (reader.Next(piece))
        pieces.push_back(piece);
    EXPECT_FALSE(reader.Failed());
    return pieces;
}

TEST(LineReader, PiecesOfAtMost178Characters)
{
    const std::string a177(177, 'a'), a178(178, 'a');
    EXPECT_EQ(Pieces(a177 + "\nx"), (std::vector<std::string>{a177 + "\n", "x"}));
    EXPECT_EQ(Pieces(a178 + "\nx\n"), (std::vector<std::string>{a178, "\n", "x\n"}));
    EXPECT_EQ(Pieces(std::string(400, 'b') + "\n"),
              (std::vector<std::string>{std::string(178, 'b'), std::string(178, 'b'),
                                        std::string(44, 'b') + "\n"}));
    EXPECT_EQ(Pieces(a178 + "\r\nx\r\n\r\n"), (std::vector<std::string>{a178, "\n", "x\n", "\n"}))
        << "CRLF reads like LF";
    EXPECT_EQ(Pieces("a\rb\r\r\n"), (std::vector<std::string>{"a\rb\r\n"}));
    EXPECT_EQ(Pieces("\xEF\xBB\xBFZorg\n"), (std::vector<std::string>{"Zorg\n"}))
        << "byte-order mark skipped";
    EXPECT_EQ(Pieces("\xEF\xBBZ\n"), (std::vector<std::string>{"\xEF\xBBZ\n"}));
    EXPECT_EQ(Pieces("\xEFZ\n\xEF\xBB\xBF"), (std::vector<std::string>{"\xEFZ\n", "\xEF\xBB\xBF"}));
    EXPECT_EQ(Pieces(""), std::vector<std::string>{});
}

TEST(LineReader, MissingFilesAndFoldersAreNoText)
{
    EXPECT_FALSE(CLineReader((TestDir() / "missing.txt").string()).IsOpen());
    CLineReader folder(TestDir().string());
    std::string piece;
    if (folder.IsOpen()) {
        EXPECT_FALSE(folder.Next(piece));
        EXPECT_TRUE(folder.Failed());
    }
}

} // namespace
