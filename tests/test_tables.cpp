/*
 * Checks the forces table and the results table by drawing them on a canvas that records each text
 * with its column, row, alignment and content. The fixture builds a small battle by hand, and
 * TenBattles adds statistics chosen so that the averages and percentages can be worked out on
 * paper. Both tables read the battle when they draw, so a test changes the battle first and draws
 * afterwards. The forces table also shares a selection with the fixture, which clicks set and
 * deletion moves or clears. Further tests compare headings and copied text with the drawn rows and
 * check columns that must widen.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle.h"
#include "battle/groupselection.h"
#include "random/battlerandom.h"
#include "tables/forcestable.h"
#include "tables/resultstable.h"
#include "tests/recordingcanvas.h"
#include "tests/recordingsink.h"

namespace {

using Text = CRecordingCanvas::Text;
// Short names keep the expected texts readable. A text lists column, row, alignment and content;
// for a right-aligned one the column is where it ends.
constexpr TextAlign L = TextAlign::Left;
constexpr TextAlign R = TextAlign::Right;

// Zorg with two groups, Xan without groups, Quelt with one group.
class Tables : public ::testing::Test {
protected:
    // The races get the indices 0, 1 and 2 in the order added, and the tests use these numbers
    // directly. Xan's index is not kept because no group is made for it.
    Tables()
    {
        const int zorg = *battle.AddRace("Zorg", sink);
        battle.AddRace("Xan", sink);
        const int quelt = *battle.AddRace("Quelt", sink);
        battle.AddShipType({"Fighter", "Zorg", 2.5, 1, 1.2, 1, 0});
        battle.AddShipType({"Hauler", "Zorg", 3, 0, 0, 1, 5});
        battle.AddShipType({"Warden", "Quelt", 12, 4, 3, 15, 0});
        battle.CreateGroup(zorg, {20, "Fighter", 1.5, 1.2, 1, 1, std::nullopt, 0}, sink);
        // No cargo type is given, yet the load of 6 is shown as COL; the groups that carry nothing
        // show a dash.
        battle.CreateGroup(zorg, {3, "Hauler", 1.5, 0, 1, 1.2, std::nullopt, 6}, sink);
        battle.CreateGroup(quelt, {1, "Warden", 2, 1.8, 2, 1, std::nullopt, 0}, sink);
    }

    // Statistics as after ten battles, set by hand so that every column has a known value.
    void TenBattles()
    {
        CBattleStatistics ten;
        // Start shapes the statistics after the races and groups of the battle, so it has to come
        // before any indexing into them.
        ten.Start(battle.Races());
        ten.battleCount = 10;
        // The average length is this sum over the battle count: 45 / 10 is shown as 4.50.
        ten.lengthSum = 45;
        ten.shortestBattle = 2;
        ten.longestBattle = 7;
        for (CRaceStatistics& race : ten.races)
            race.battles = 10;
        ten.races[0].survivedBattles = 10;
        ten.races[2].survivedBattles = 3;
        // Records the ships left in each of the ten battles, then the shot totals over all of
        // them. The count after the last battle is set separately, as it is shown in a column of
        // its own.
        const auto record = [](CGroupStatistics& group, std::initializer_list<int> lefts, int last,
                               CShotCounts counts) {
            for (const int left : lefts)
                group.Record(left);
            group.Record(counts);
            group.left = last;
        };
        // The lefts sum to 100, an average of 10. Their squared deviations sum to 36 + 36, and the
        // root of 72 / 10 is 2.683. Of the shot counts, 12 of 48 gives Hit% 25.0 and 1 of 8 gives
        // Def% 12.5; 48 and 12 over ten battles give 4.800 and 1.200. The 12 ships left at the end
        // are not among the lefts, so column L can't be filled from them by mistake.
        record(ten.races[0].groups[0], {4, 16, 10, 10, 10, 10, 10, 10, 10, 10}, 12, {48, 12, 8, 1});
        record(ten.races[0].groups[1], {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 3, {});
        record(ten.races[2].groups[0], {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 0, {100, 7, 70, 52});
        // Only now does the battle, and with it the tables, see these figures.
        battle.AddStatistics(ten);
    }

    // Draws on a fresh canvas with a character cell 13 high and 7 wide unless told otherwise. The
    // table remembers the metrics, which clicks rely on later.
    CRecordingCanvas DrawForces(CRect client = {0, 0, 500, 300}, CTextMetrics metrics = {13, 7})
    {
        CRecordingCanvas canvas(metrics);
        forces.DrawForces(canvas, client);
        return canvas;
    }

    CRecordingCanvas DrawResults(CTextMetrics metrics = {13, 7})
    {
        CRecordingCanvas canvas(metrics);
        results.DrawResults(canvas);
        return canvas;
    }

    // The order of these members matters: the battle is built on the generator, and the tables on
    // the battle and the selection. The constructor body then fills the battle they already refer
    // to.
    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle{random};
    CGroupSelection selection;
    CForcesTable forces{battle, selection};
    CResultsTable results{battle};
};

TEST_F(Tables, EmptyBattleDrawsNoForcesAndOnlyTheResultsHeading)
{
    CBattle empty(random);
    CForcesTable emptyForces(empty, selection);
    CRecordingCanvas forcesCanvas;
    emptyForces.DrawForces(forcesCanvas, {0, 0, 100, 100});
    EXPECT_TRUE(forcesCanvas.texts.empty());
    EXPECT_EQ(emptyForces.ForcesRowCount(), 0);

    const CResultsTable emptyResults(empty);
    CRecordingCanvas resultsCanvas;
    emptyResults.DrawResults(resultsCanvas);
    EXPECT_EQ(resultsCanvas.texts, (std::vector<Text>{{0, 0, L, "Results"}}));
    // The heading row counts even when there is no race to list.
    EXPECT_EQ(emptyResults.ResultsRowCount(), 1);
}

TEST_F(Tables, ForcesBeforeAnyBattleShowEightColumnsPerGroup)
{
    const CRecordingCanvas canvas = DrawForces();

    // A race takes a heading, a row per group and a blank row: 4 for Zorg, 2 for Xan, 3 for Quelt.
    EXPECT_EQ(forces.ForcesRowCount(), 4 + 2 + 3);
    EXPECT_EQ(canvas.Row(0), (std::vector<Text>{{0, 0, L, "Zorg Groups"}}));
    // Guns end at column 35 and the attack starts at 36, so that the pair reads as one figure. The
    // attack is the design's value times the weapons technology: 1.2 * 1.2 = 1.44, and for the
    // Warden 3 * 1.8 = 5.40.
    EXPECT_EQ(canvas.Row(1), (std::vector<Text>{{5, 1, R, "20"},
                                                {6, 1, L, "Fighter"},
                                                {35, 1, R, "1 x"},
                                                {36, 1, L, "1.44"},
                                                {54, 1, R, "1.85"},
                                                {60, 1, R, "-"},
                                                {67, 1, R, "0.00"},
                                                {74, 1, R, "20"}}));
    EXPECT_EQ(canvas.RowTexts(2),
              (std::vector<std::string>{"3", "Hauler", "0 x", "0.00", "1.29", "COL", "6.00", "3"}));
    EXPECT_TRUE(canvas.Row(3).empty()) << "blank row after Zorg";
    EXPECT_EQ(canvas.Row(4), (std::vector<Text>{{0, 4, L, "Xan Groups"}}));
    EXPECT_TRUE(canvas.Row(5).empty()) << "a race without groups takes its heading and a blank row";
    EXPECT_EQ(canvas.Row(6), (std::vector<Text>{{0, 6, L, "Quelt Groups"}}));
    EXPECT_EQ(canvas.RowTexts(7),
              (std::vector<std::string>{"1", "Warden", "4 x", "5.40", "28.63", "-", "0.00", "1"}));
    // Three headings and three group rows of eight texts; blank rows draw nothing.
    EXPECT_EQ(canvas.texts.size(), 3u + 3 * 8);
    EXPECT_EQ(canvas.offGrid, 0);
    EXPECT_EQ(canvas.align, L) << "the alignment is restored after every row";
    EXPECT_EQ(forces.Metrics().height, 13);
    EXPECT_EQ(forces.Metrics().aveCharWidth, 7);
    EXPECT_TRUE(canvas.inverted.empty());
}

TEST_F(Tables, ForcesAfterBattlesAddEightStatisticsColumns)
{
    TenBattles();
    const CRecordingCanvas canvas = DrawForces();

    const std::vector<Text> fighters = canvas.Row(1);
    ASSERT_EQ(fighters.size(), 16u);
    // L is the count after the last battle, taken from the statistics rather than from the group's
    // 20 ships.
    EXPECT_EQ(fighters[7], (Text{74, 1, R, "12"}));
    EXPECT_EQ(std::vector<Text>(fighters.begin() + 8, fighters.end()),
              (std::vector<Text>{{84, 1, R, "10.000"},
                                 {89, 1, R, "4"},
                                 {94, 1, R, "16"},
                                 {104, 1, R, "2.683"},
                                 {110, 1, R, "25.0"},
                                 {116, 1, R, "12.5"},
                                 {126, 1, R, "4.800"},
                                 {136, 1, R, "1.200"}}));
    EXPECT_EQ(canvas.RowTexts(2),
              (std::vector<std::string>{"3", "Hauler", "0 x", "0.00", "1.29", "COL", "6.00", "3", "3.000",
                                        "3", "3", "0.000", "n/a", "n/a", "0.000", "0.000"}))
        << "no shot fired and none taken: both percentages are n/a";
    // Three survivals in ten battles: the average is 0.3 and the deviation the root of 0.3 * 0.7,
    // 0.458. Hits are 7 of 100, and 52 of 70 makes 74.3.
    EXPECT_EQ(canvas.RowTexts(7),
              (std::vector<std::string>{"1", "Warden", "4 x", "5.40", "28.63", "-", "0.00", "0", "0.300", "0",
                                        "1", "0.458", "7.0", "74.3", "10.000", "0.700"}));
    EXPECT_EQ(canvas.offGrid, 0);
}

// A group added after the battles has fought none of them: its row has no figures
// until it has.
TEST_F(Tables, AGroupAddedAfterTheBattlesShowsTheBattlesItFought)
{
    TenBattles();
    battle.CreateGroup(0, {5, "Fighter", 1, 1, 1, 1, std::nullopt, 0}, sink);
    // Row 3, the blank row after Zorg until now, holds the new group.
    EXPECT_EQ(DrawForces().RowTexts(3).size(), 8u);
    battle.Fight();
    // How many ships survive depends on the random draws, so the columns are checked against one
    // another instead of against fixed numbers.
    const std::vector<std::string> late = DrawForces().RowTexts(3);
    ASSERT_EQ(late.size(), 16u);
    EXPECT_EQ(late[8], late[7] + ".000") << "Av of its one battle is its L";
    // A single battle has no spread. Dividing by all eleven battles of the race would spoil the
    // average above whenever ships are left.
    EXPECT_EQ(late[11], "0.000");
}

TEST_F(Tables, AClickSelectsTheGroupRowUnderIt)
{
    // A click is turned into a row by the row height of the last drawing, so the table has to be
    // drawn first.
    DrawForces();
    const int h = forces.Metrics().height;
    struct Case {
        int y;
        int race;
        int group;
        std::optional<int> index; // among all groups, and with it the row at y
    };
    // With a height of 13, y 12 is still the heading and y 13 to 25 the first group. Headings,
    // blank rows and points above or below the table select nothing. y 97 lies in row 7, Quelt's
    // only group, whose index is 2 because both groups of Zorg count before it.
    for (const Case& c : std::vector<Case>{{0, -1, -1, std::nullopt},
                                           {h - 1, -1, -1, std::nullopt},
                                           {h, 0, 0, 0},
                                           {2 * h - 1, 0, 0, 0},
                                           {2 * h, 0, 1, 1},
                                           {3 * h, -1, -1, std::nullopt},
                                           {5 * h, -1, -1, std::nullopt},
                                           {7 * h + h / 2, 2, 0, 2},
                                           {8 * h, -1, -1, std::nullopt},
                                           {100 * h, -1, -1, std::nullopt},
                                           {-5, -1, -1, std::nullopt}}) {
        // A stale selection that names no group. No case expects race 1, so a click that left the
        // selection alone would be noticed.
        selection.race = selection.group = 1;
        EXPECT_TRUE(forces.SelectAt(3, c.y)) << "every click redraws";
        EXPECT_EQ(selection.race, c.race) << "y " << c.y;
        EXPECT_EQ(selection.group, c.group) << "y " << c.y;
        EXPECT_EQ(HasSelection(battle, selection), c.race != -1);
        EXPECT_EQ(forces.SelectedIndex(), c.index) << "y " << c.y;
        EXPECT_EQ(forces.SelectedRow(), c.index ? std::optional<int>(c.y / h) : std::nullopt) << "y " << c.y;
    }
}

TEST_F(Tables, TheSelectedRowIsInvertedAcrossTheClientWidth)
{
    // Quelt's group stands in row 7, so the band runs from 91 to 104. The client ends at 99, yet
    // the band keeps its full row height; only its width follows the client.
    selection.race = 2;
    selection.group = 0;
    CRecordingCanvas canvas = DrawForces({0, 0, 321, 99});
    ASSERT_EQ(canvas.inverted.size(), 1u);
    const CRect band = canvas.inverted[0];
    EXPECT_EQ(band.left, 0);
    EXPECT_EQ(band.right, 321);
    EXPECT_EQ(band.top, 7 * 13);
    EXPECT_EQ(band.bottom, 8 * 13);
}

TEST_F(Tables, DeletingTheSelectedGroupSelectsTheNextOrClearsAtTheEndOfTheRace)
{
    // A third group for Zorg, so that one deletion has a successor and the next has none.
    battle.CreateGroup(0, {7, "Fighter", 1, 1, 1, 1, std::nullopt, 0}, sink);
    selection.race = 0;
    selection.group = 0;

    // The later groups move up by one, so the unchanged index 0 now names the Hauler.
    DeleteSelectedGroup(battle, selection);
    EXPECT_EQ(battle.Races().races[0]->groupCount, 2);
    EXPECT_EQ(battle.Races().races[0]->groups[0]->typeName, "Hauler") << "the former second group";
    EXPECT_EQ(selection.group, 0);

    selection.group = 1; // the last group of Zorg
    // The selection does not pass on to the next race: both of its numbers become -1, although
    // Quelt still has a group.
    DeleteSelectedGroup(battle, selection);
    EXPECT_EQ(battle.Races().races[0]->groupCount, 1);
    EXPECT_FALSE(HasSelection(battle, selection));
    EXPECT_EQ(selection.race, -1);
    EXPECT_EQ(selection.group, -1);

    DeleteSelectedGroup(battle, selection);
    EXPECT_EQ(battle.Races().races[0]->groupCount, 1) << "nothing selected, nothing deleted";
}

TEST_F(Tables, ASelectionThatNamesNoGroupIsNone)
{
    // In turn: a race without groups, a group one past Zorg's last, a race past the last, and a
    // negative race and group. All must be caught before they are used as an index.
    for (auto [race, group] : std::vector<std::pair<int, int>>{{1, 0}, {0, 2}, {3, 0}, {-1, 0}, {0, -1}}) {
        selection.race = race;
        selection.group = group;
        EXPECT_FALSE(HasSelection(battle, selection)) << race << "/" << group;
        DeleteSelectedGroup(battle, selection);
        // Nine rows as at the start, so the call deleted nothing.
        EXPECT_EQ(forces.ForcesRowCount(), 9);
    }
}

TEST_F(Tables, ResultsBeforeAnyBattleShowNamesCountsAndMasses)
{
    const CRecordingCanvas canvas = DrawResults();
    EXPECT_EQ(results.ResultsRowCount(), 4);
    // Zorg has 20 + 3 ships. A Fighter weighs 4.7 and a Hauler 9, which makes 94 + 27 = 121; the
    // Haulers' load is not counted. Column 31, the share of battles survived, stays empty until
    // there are battles.
    EXPECT_EQ(canvas.texts, (std::vector<Text>{{0, 0, L, "Results"},
                                               {0, 1, L, "Zorg"},
                                               {21, 1, R, "0"},
                                               {41, 1, R, "23"},
                                               {51, 1, R, "121.00"},
                                               {0, 2, L, "Xan"},
                                               {21, 2, R, "0"},
                                               {41, 2, R, "0"},
                                               {51, 2, R, "0.00"},
                                               {0, 3, L, "Quelt"},
                                               {21, 3, R, "0"},
                                               {41, 3, R, "1"},
                                               {51, 3, R, "34.50"}}));
    EXPECT_EQ(canvas.align, L);
}

TEST_F(Tables, ResultsAfterBattles)
{
    TenBattles();
    CRecordingCanvas canvas = DrawResults();
    EXPECT_EQ(
        canvas.Row(0),
        (std::vector<Text>{{0, 0, L, "Results"}, {15, 0, R, "4.50"}, {25, 0, R, "2"}, {35, 0, R, "7"}}));
    // Zorg keeps 10 Fighters and 3 Haulers on average: 13 of 23 ships is 56.52 percent. In mass
    // that is 47 + 27 = 74 of 121, or 61.16 percent. The two shares differ because the ships lost
    // are the lighter ones.
    EXPECT_EQ(canvas.Row(1), (std::vector<Text>{{0, 1, L, "Zorg"},
                                                {21, 1, R, "10"},
                                                {31, 1, R, "100.000"},
                                                {41, 1, R, "23"},
                                                {51, 1, R, "121.00"},
                                                {61, 1, R, "13.00"},
                                                {71, 1, R, "56.52"},
                                                {81, 1, R, "74.00"},
                                                {91, 1, R, "61.16"}}));
    EXPECT_EQ(canvas.RowTexts(2),
              (std::vector<std::string>{"Xan", "0", "0.000", "0", "0.00", "0.00", "n/a", "0.00", "n/a"}))
        << "a race that brought nothing has no percentage left";
    EXPECT_EQ(canvas.RowTexts(3), (std::vector<std::string>{"Quelt", "3", "30.000", "1", "34.50", "0.30",
                                                            "30.00", "10.35", "30.00"}));
    EXPECT_EQ(canvas.offGrid, 0);

    // Starts from the other alignment, since a table that simply reset it to left would pass the
    // earlier checks.
    canvas.align = R;
    results.DrawResults(canvas);
    EXPECT_EQ(canvas.align, R) << "the caller's alignment is restored";
}

// Where each text of a row stands, without its value.
std::vector<std::pair<int, TextAlign>> Anchors(const std::vector<Text>& row)
{
    std::vector<std::pair<int, TextAlign>> anchors;
    // The row is left out as well, so that a heading line can be compared with a data line further
    // down.
    for (const Text& text : row)
        anchors.emplace_back(text.column, text.align);
    return anchors;
}

TEST_F(Tables, HeadingsStandAtTheColumnsOfTheRows)
{
    TenBattles();
    CRecordingCanvas forcesHeadings;
    // A new table that has drawn no rows yet: the headings have to find their columns from the
    // battle alone.
    CForcesTable(battle, selection).DrawHeadings(forcesHeadings);
    EXPECT_EQ(forcesHeadings.RowTexts(0),
              (std::vector<std::string>{"#", "Type", "Guns", "Attack", "Defence", "Load", "Qty", "L", "Av",
                                        "Min", "Max", "Sd", "Hit%", "Def%", "Shots", "Kills"}));
    // Needs the statistics added above, because the rows have only eight of the sixteen columns
    // before a battle.
    EXPECT_EQ(Anchors(forcesHeadings.texts), Anchors(DrawForces().Row(1)));
    EXPECT_EQ(CForcesTable::kHeadingRows, 1);

    CRecordingCanvas resultsHeadings;
    CResultsTable(battle).DrawHeadings(resultsHeadings);
    EXPECT_EQ(resultsHeadings.RowTexts(0),
              (std::vector<std::string>{"Turns", "Average", "Shortest", "Longest"}));
    EXPECT_EQ(resultsHeadings.RowTexts(1),
              (std::vector<std::string>{"Race", "Survived", "Surv%", "Ships", "Mass", "Left", "Left%",
                                        "Mass left", "Mass%"}));
    const CRecordingCanvas drawn = DrawResults();
    EXPECT_EQ(Anchors(resultsHeadings.Row(0)), Anchors(drawn.Row(0))) << "over the battle lengths";
    std::vector<Text> raceColumns = resultsHeadings.Row(1);
    for (Text& text : raceColumns)
        text.row = 1;
    EXPECT_EQ(Anchors(raceColumns), Anchors(drawn.Row(1))) << "over the races";
    EXPECT_EQ(CResultsTable::kHeadingRows, 2);
    for (const CRecordingCanvas* canvas : {&forcesHeadings, &resultsHeadings})
        EXPECT_EQ(canvas->align, L) << "the caller's alignment is restored";
}

TEST_F(Tables, TabSeparatedTextHasTheHeadingsAndWhatThePanesShow)
{
    // The race name is repeated on each line in place of the heading rows, and Xan, having no
    // groups, has no line. The guns lose the x of the pane so that the cell is a plain number.
    EXPECT_EQ(
        forces.TabSeparatedText(),
        "Race\t#\tType\tGuns\tAttack\tDefence\tLoad\tQty\tL\tAv\tMin\tMax\tSd\tHit%\tDef%\tShots\tKills\n"
        "Zorg\t20\tFighter\t1\t1.44\t1.85\t-\t0.00\t20\n"
        "Zorg\t3\tHauler\t0\t0.00\t1.29\tCOL\t6.00\t3\n"
        "Quelt\t1\tWarden\t4\t5.40\t28.63\t-\t0.00\t1\n");
    // Here Xan does appear. The empty cell after Survived holds the place of Surv%, without which
    // ships and mass would slide one column to the left.
    EXPECT_EQ(results.TabSeparatedText(),
              "Turns\tAverage\tShortest\tLongest\n"
              "Results\n"
              "\n"
              "Race\tSurvived\tSurv%\tShips\tMass\tLeft\tLeft%\tMass left\tMass%\n"
              "Zorg\t0\t\t23\t121.00\n"
              "Xan\t0\t\t0\t0.00\n"
              "Quelt\t0\t\t1\t34.50\n");
    TenBattles();
    const std::string text = forces.TabSeparatedText();
    EXPECT_NE(
        text.find("Zorg\t20\tFighter\t1\t1.44\t1.85\t-\t0.00\t12\t10.000\t4\t16\t2.683\t25.0\t12.5\t4.800\t"
                  "1.200\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\tn/a\tn/a\t"), std::string::npos) << "as the pane shows them";
    EXPECT_EQ(results.TabSeparatedText(),
              "Turns\tAverage\tShortest\tLongest\n"
              "Results\t4.50\t2\t7\n"
              "\n"
              "Race\tSurvived\tSurv%\tShips\tMass\tLeft\tLeft%\tMass left\tMass%\n"
              "Zorg\t10\t100.000\t23\t121.00\t13.00\t56.52\t74.00\t61.16\n"
              "Xan\t0\t0.000\t0\t0.00\t0.00\tn/a\t0.00\tn/a\n"
              "Quelt\t3\t30.000\t1\t34.50\t0.30\t30.00\t10.35\t30.00\n");
}

TEST_F(Tables, HugeValuesAreDrawnInFull)
{
    for (int g = 0; g < 2; ++g) {
        const CGroup& group = *battle.Races().races[0]->groups[g];
        CGroupValues values = group.Values();
        // The largest 32-bit int in both groups: their sum, 4294967294, fits no such int, so the
        // total needs a wider type.
        values.ships = 2147483647;
        if (g == 0)
            values.cargoQuantity = 1e300;
        // The values were copied out of the group, so the new ones can be written back without
        // editing it in place. The defence is handed over as it stands.
        battle.SetGroup(0, g, values, group.defence);
    }
    // From here the name means a canvas and hides the fixture's table; the same goes for the
    // results below.
    const CRecordingCanvas forces = DrawForces();
    // 1e300 has 301 digits before the point, and the point with two decimals adds three
    // characters.
    EXPECT_EQ(forces.Row(1)[6].text.size(), 301u + 3);
    const CRecordingCanvas results = DrawResults();
    EXPECT_EQ(results.Row(1)[2].text, "4294967294") << "initial ships do not wrap";
}

// Four-digit ship counts and their averages: every column widens to its widest value,
// with at least one blank between neighbours and before the first, in the rows and
// in the headings, in a font whose digits are wider than its average character; the
// copied text has the same cells.
TEST_F(Tables, ColumnsWidenToTheirWidestValue)
{
    // Copies a group's values, lets the caller change one of them and writes the whole set back
    // with the old defence.
    const auto edit = [this](int g, const auto& change) {
        const CGroup& group = *battle.Races().races[0]->groups[g];
        CGroupValues values = group.Values();
        change(values);
        battle.SetGroup(0, g, values, group.defence);
    };
    edit(0, [](CGroupValues& values) { values.ships = 6000; });
    edit(1, [](CGroupValues& values) { values.cargoQuantity = 1234567890123; });
    CBattleStatistics ten;
    ten.Start(battle.Races());
    ten.battleCount = 10;
    CGroupStatistics& fighters = ten.races[0].groups[0];
    // One battle with 6000 left and nine with 3807 average 4026.300, so the statistics columns
    // have to widen as well as the ship counts.
    fighters.Record(6000);
    for (int i = 0; i < 9; ++i)
        fighters.Record(3807);
    battle.AddStatistics(ten);

    // Height, average width and digit width. With digits of 10 against an average of 7, counting
    // characters is not enough to keep numbers apart.
    const CTextMetrics wideDigits{13, 7, 10};
    // Walks the texts from left to right and keeps the first pixel at which the next may start. At
    // the usual column 5, "6000" would end at pixel 35 and, being 40 wide, start at -5; it has to
    // start at 7 or later.
    auto expectApart = [&](const std::vector<CRecordingCanvas::Text>& texts, const std::string& what) {
        // In pixels: a left-aligned first column may start at the edge; a number stands off it.
        int earliest = texts.empty() || texts.front().align == TextAlign::Left ? 0 : wideDigits.aveCharWidth;
        for (const CRecordingCanvas::Text& text : texts) {
            int width = 0;
            for (const char c : text.text)
                width += c >= '0' && c <= '9' ? wideDigits.digitWidth : wideDigits.aveCharWidth;
            const int anchor = text.column * wideDigits.aveCharWidth;
            const int start = text.align == TextAlign::Right ? anchor - width : anchor;
            EXPECT_GE(start, earliest) << what << ": " << text.text;
            // The next text may begin one average character after the end of this one, the blank
            // that must remain between neighbours.
            earliest = start + width + wideDigits.aveCharWidth;
        }
    };
    const CRecordingCanvas drawn = DrawForces({0, 0, 500, 300}, wideDigits);
    // The wide ship count is in the first row and the wide cargo quantity in the second, and both
    // rows share the columns.
    for (int row : {1, 2})
        expectApart(drawn.Row(row), "row " + std::to_string(row));
    EXPECT_EQ(drawn.Row(1)[0].text, "6000");
    CRecordingCanvas headings(wideDigits);
    forces.DrawHeadings(headings);
    EXPECT_EQ(Anchors(headings.texts), Anchors(drawn.Row(1)));
    // The same values need more average characters when the digits are wider, so the width depends
    // on the font it is asked for.
    EXPECT_GT(forces.WidthInCharacters(wideDigits), forces.WidthInCharacters({13, 7}))
        << "the widened columns end further right";
    // 136 is where the last column, Kills, ends when nothing has widened.
    EXPECT_GT(forces.WidthInCharacters({13, 7}), 136) << "the widened columns end further right";

    // A name of 30 characters runs past column 21, where the next figure normally ends. The race
    // is the fourth, so its results stand in row 4.
    battle.AddRace("Zorg-of-the-far-eastern-nebula", sink);
    const CRecordingCanvas results = DrawResults(wideDigits);
    expectApart(results.Row(4), "results");
    EXPECT_NE(forces.TabSeparatedText().find("\t6000\tFighter\t"), std::string::npos);
}

} // namespace
