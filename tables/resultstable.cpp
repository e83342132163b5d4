/*
 * Shows the outcome of a battle's statistics as one row of battle lengths followed by a row per
 * race. The two kinds of row have columns of their own, so Rows makes cells and a layout for each,
 * and drawing, headings, grid and width take both from there. The tab-separated text needs no
 * layout and is made straight from the cells. Nothing is kept between calls: each output reads the
 * battle's figures anew.
 */
#include "tables/resultstable.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "results/figures.h"
#include "tables/tablerow.h"

namespace {

// A percentage of a race whose base (ships or mass brought) is 0 has no value.
std::string Percent(bool available, double percent)
{
    return available ? Format("%.2f", percent) : "n/a";
}

// The first row: the battle lengths.
constexpr CTableColumn kLengthColumns[] = {
    {0, TextAlign::Left, "Turns"},
    {15, TextAlign::Right, "Average"},
    {25, TextAlign::Right, "Shortest"},
    {35, TextAlign::Right, "Longest"},
};

// A row per race.
constexpr CTableColumn kRaceColumns[] = {
    {0, TextAlign::Left, "Race"},    {21, TextAlign::Right, "Survived"},  {31, TextAlign::Right, "Surv%"},
    {41, TextAlign::Right, "Ships"}, {51, TextAlign::Right, "Mass"},      {61, TextAlign::Right, "Left"},
    {71, TextAlign::Right, "Left%"}, {81, TextAlign::Right, "Mass left"}, {91, TextAlign::Right, "Mass%"},
};

CTableCells LengthCells(const CBattleFigures& figures)
{
    // Before any battle the row is its label alone; the columns to the right get no cells and are
    // laid out by their headings.
    if (!figures.fought)
        return {"Results"};
    return {"Results", Format("%.2f", figures.averageLength), Format("%li", figures.shortestBattle),
            Format("%li", figures.longestBattle)};
}

CTableCells RaceCells(const CRace& race, const CRaceFigures& figures)
{
    const bool fought = figures.fought;
    // Gives an empty cell until battles have been fought. The text is formatted in either case and
    // then dropped, so an empty cell still holds its place and the cells after it stay under their
    // own columns.
    auto when = [fought](std::string text) { return fought ? std::optional(std::move(text)) : std::nullopt; };
    return {race.name, Format("%" PRId64, figures.survivedBattles),
            // Its 95 % interval ("99.0 - 99.8", 11 characters) has no room before the
            // initial ships, which end at 41 and take up to 10: the Distribution window shows it.
            when(Format("%.3f", figures.survivalPercent)), Format("%" PRId64, figures.initialShips),
            Format("%.2f", figures.initialMass), when(Format("%.2f", figures.shipsLeft)),
            when(Percent(figures.hasShipsLeftPercent, figures.shipsLeftPercent)),
            when(Format("%.2f", figures.massLeft)),
            when(Percent(figures.hasMassLeftPercent, figures.massLeftPercent))};
}

} // namespace

struct CResultsTable::CRows {
    CTableCells lengths;
    std::vector<CTableCells> races;
    CColumnLayout lengthLayout;
    CColumnLayout raceLayout;
};

CResultsTable::CRows CResultsTable::Rows(const CTextMetrics& metrics) const
{
    CRows rows;
    const CRaceTable& table = battle_.Races();
    const CBattleFigures figures = BattleFigures(battle_);
    rows.lengths = LengthCells(figures);
    for (int i = 0; i < table.raceCount; ++i)
        rows.races.push_back(RaceCells(*table.races[i], figures.races[i]));
    // The single row of lengths is passed as a span of one, as the layout takes a list of rows.
    rows.lengthLayout = LayOutColumns(kLengthColumns, std::span(&rows.lengths, 1), metrics);
    rows.raceLayout = LayOutColumns(kRaceColumns, rows.races, metrics);
    return rows;
}

int CResultsTable::WidthInCharacters(const CTextMetrics& metrics) const
{
    const CRows rows = Rows(metrics);
    // The two layouts widen independently, so either can be the wider: long battle lengths push
    // only the first row's columns, a long race name only those of the races.
    return std::max(rows.lengthLayout.width, rows.raceLayout.width);
}

void CResultsTable::DrawResults(CTextCanvas& canvas) const
{
    const CTextMetrics metrics = canvas.MeasureFont();
    const CRows rows = Rows(metrics);
    const TextAlign kept = canvas.SetTextAlign(TextAlign::Left);
    CTableRow(canvas, metrics, 0).Cells(kLengthColumns, rows.lengthLayout, rows.lengths);
    // Row 0 holds the battle lengths, so race i is drawn in row i + 1.
    for (std::size_t i = 0; i < rows.races.size(); ++i)
        CTableRow(canvas, metrics, 1 + static_cast<std::int64_t>(i))
            .Cells(kRaceColumns, rows.raceLayout, rows.races[i]);
    canvas.SetTextAlign(kept);
}

int CResultsTable::ResultsRowCount() const
{
    // The 1 is the row of battle lengths, there even when there are no races.
    return battle_.Races().raceCount + 1;
}

void CResultsTable::DrawHeadings(CTextCanvas& canvas) const
{
    const CTextMetrics metrics = canvas.MeasureFont();
    const CRows rows = Rows(metrics);
    // Drawing the headings sets the alignment for each column, so the canvas's own is kept here
    // and put back at the end.
    const TextAlign kept = canvas.SetTextAlign(TextAlign::Left);
    CTableRow(canvas, metrics, 0).Headings(kLengthColumns, rows.lengthLayout);
    CTableRow(canvas, metrics, 1).Headings(kRaceColumns, rows.raceLayout);
    canvas.SetTextAlign(kept);
}

CTableGrid CResultsTable::Grid(const CTextMetrics& metrics) const
{
    CRows rows = Rows(metrics);
    // The grid has one set of columns, those of the races. The row of lengths therefore carries
    // its own columns with it, while the races' rows, which name none, go by the grid's.
    CTableGrid grid{kRaceColumns, std::move(rows.raceLayout.ends), {}};
    grid.rows.push_back({std::move(rows.lengths), false, kLengthColumns});
    for (CTableCells& cells : rows.races)
        grid.rows.push_back({std::move(cells)});
    return grid;
}

std::string CResultsTable::TabSeparatedText() const
{
    // Two tables, as the pane has two kinds of row: the battle lengths, then the races.
    CTabSeparatedText text;
    const CRaceTable& table = battle_.Races();
    const CBattleFigures figures = BattleFigures(battle_);
    text.Headings(kLengthColumns);
    text.Cells(LengthCells(figures));
    text.BlankLine();
    text.Headings(kRaceColumns);
    // Before any battle a race's line ends after its mass, as the empty cells at the end are
    // dropped, but the empty survival percentage between the counts keeps its tab, so that ships
    // and mass stay under their headings.
    for (int i = 0; i < table.raceCount; ++i)
        text.Cells(RaceCells(*table.races[i], figures.races[i]));
    return text.Text();
}
