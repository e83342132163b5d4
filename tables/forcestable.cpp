/*
 * Turns each group of a battle, with its figures, into a list of cells, and from such cells draws
 * the pane, fills a grid and writes tab-separated text. For the pane and the grid, Rows gathers
 * the cells race by race and fits the columns to them; its users walk races and groups in that
 * same order, so a running position finds a group's cells. The selection is shared with the
 * table's owner: a click finds its group by counting heading, group and blank rows, while an index
 * counts groups alone.
 */
#include "tables/forcestable.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/groupselection.h"
#include "forces/shipmath.h"
#include "results/figures.h"
#include "tables/tablerow.h"

namespace {

std::string Rate(bool available, double rate)
{
    // A rate that is not available reads n/a, which keeps it apart from a real 0.0.
    return available ? Format("%.1f", rate) : "n/a";
}

// The columns of a group row: the design's eight, then the statistics' eight once
// battles have been fought.
constexpr CTableColumn kColumns[] = {
    {5, TextAlign::Right, "#"},       {6, TextAlign::Left, "Type"},      {35, TextAlign::Right, "Guns", " x"},
    {36, TextAlign::Left, "Attack"},  {54, TextAlign::Right, "Defence"}, {60, TextAlign::Right, "Load"},
    {67, TextAlign::Right, "Qty"},    {74, TextAlign::Right, "L"},       {84, TextAlign::Right, "Av"},
    {89, TextAlign::Right, "Min"},    {94, TextAlign::Right, "Max"},     {104, TextAlign::Right, "Sd"},
    {110, TextAlign::Right, "Hit%"},  {116, TextAlign::Right, "Def%"},   {126, TextAlign::Right, "Shots"},
    {136, TextAlign::Right, "Kills"},
};

std::string RaceHeading(const CRace& race)
{
    return race.name + " Groups";
}

CTableCells GroupCells(const CGroup& group, const CGroupFigures& figures)
{
    const CShipType& type = *group.type;
    // These eight cells stand in the order of the first eight entries of kColumns, and those added
    // below in the order of the rest; a cell is matched to its column by position alone.
    CTableCells cells{
        Format("%i", group.ships),           group.typeName,
        Format("%i", type.attacks),          Format("%.2f", Attack(group.weaponsTech, type.weapons)),
        Format("%.2f", group.defence),       group.cargoType,
        Format("%.2f", group.cargoQuantity), Format("%i", figures.left)};
    // A row that ends here has no cells for the statistics' columns. Laying out and drawing both
    // stop at the cells a row has, so those columns keep their headings and stay blank.
    if (!figures.fought)
        return cells;
    cells.insert(cells.end(),
                 {Format("%.3f", figures.average), Format("%i", figures.minLeft),
                  Format("%i", figures.maxLeft), Format("%.3f", figures.deviation),
                  Rate(figures.hasHitRate, figures.hitRate), Rate(figures.hasShieldRate, figures.shieldRate),
                  Format("%.3f", figures.shotsPerBattle), Format("%.3f", figures.killsPerBattle)});
    return cells;
}

} // namespace

struct CForcesTable::CRows {
    std::vector<CTableCells> cells; // a row per group, in the order of the rows
    CColumnLayout layout;
};

// Works everything out again from the battle at each call, so the column positions fit the values
// of that moment and can move as the statistics grow.
CForcesTable::CRows CForcesTable::Rows(const CTextMetrics& metrics) const
{
    CRows rows;
    const CRaceTable& table = battle_.Races();
    const CBattleFigures figures = BattleFigures(battle_);
    for (int i = 0; i < table.raceCount; ++i)
        for (int j = 0; j < table.races[i]->groupCount; ++j)
            rows.cells.push_back(GroupCells(*table.races[i]->groups[j], figures.races[i].groups[j]));
    rows.layout = LayOutColumns(kColumns, rows.cells, metrics);
    return rows;
}

int CForcesTable::WidthInCharacters(const CTextMetrics& metrics) const
{
    return Rows(metrics).layout.width;
}

void CForcesTable::DrawForces(CTextCanvas& canvas, const CRect& client)
{
    // Kept for SelectAt, which must divide the pane into rows of the same height as those drawn
    // here.
    metrics_ = canvas.MeasureFont();
    const CRaceTable& table = battle_.Races();
    const CRows rows = Rows(metrics_);
    std::size_t next = 0;
    std::int64_t r = 0;
    for (int i = 0; i < table.raceCount; ++i) {
        const CRace& race = *table.races[i];
        // The heading takes the alignment every group row restores: left, as the canvas starts.
        canvas.DrawText(0, static_cast<int>(r * metrics_.height), RaceHeading(race));
        ++r;
        for (int j = 0; j < race.groupCount; ++j) {
            CTableRow row(canvas, metrics_, r);
            const TextAlign kept = canvas.SetTextAlign(TextAlign::Right);
            row.Cells(kColumns, rows.layout, rows.cells[next++]);
            // Inverted after its cells are drawn, so that the text is inverted along with the
            // background.
            if (i == selection_.race && j == selection_.group)
                canvas.InvertRect(CRect{client.left, row.Top(), client.right, row.Top() + metrics_.height});
            canvas.SetTextAlign(kept);
            ++r;
        }
        ++r; // the blank row
    }
}

int CForcesTable::ForcesRowCount() const
{
    int rows = 0;
    for (const auto& race : battle_.Races().races)
        rows += race->groupCount + 2;
    return rows;
}

// Finds the group by walking the rows as DrawForces lays them out. With rows 16 high and a first
// race of two groups, y = 40 lies in row 2 (32 to 47), the second group.
bool CForcesTable::SelectAt(int /*x*/, int y)
{
    // Cleared first, so that a click on a heading, a blank row or below the table leaves no group
    // selected.
    selection_.Clear();
    const CRaceTable& table = battle_.Races();
    const std::int64_t height = metrics_.height;
    std::int64_t r = 0;
    for (int i = 0; i < table.raceCount; ++i) {
        ++r; // heading
        for (int j = 0; j < table.races[i]->groupCount; ++j, ++r) {
            if (r * height <= y && y < (r + 1) * height) {
                selection_.race = i;
                selection_.group = j;
            }
        }
        ++r; // blank row
    }
    return true;
}

int CForcesTable::GroupCount() const
{
    int groups = 0;
    for (const auto& race : battle_.Races().races)
        groups += race->groupCount;
    return groups;
}

std::optional<int> CForcesTable::SelectedIndex() const
{
    if (!HasSelection(battle_, selection_))
        return std::nullopt;
    // The groups of the races before are added to the position within the race: with races of 3
    // and 2 groups, the second group of the second race has index 3 + 1 = 4.
    int index = selection_.group;
    for (int i = 0; i < selection_.race; ++i)
        index += battle_.Races().races[i]->groupCount;
    return index;
}

bool CForcesTable::SelectIndex(int index)
{
    const int groups = GroupCount();
    // Without groups the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (groups == 0)
        return false;
    index = std::clamp(index, 0, groups - 1);
    const CRaceTable& table = battle_.Races();
    // Takes off each race's groups until the index falls within a race: for races of 3 and 2
    // groups, 4 is past the first, becomes 1 and selects the second group of the second race.
    for (int i = 0; i < table.raceCount; ++i) {
        if (index < table.races[i]->groupCount) {
            selection_.race = i;
            selection_.group = index;
            return true;
        }
        index -= table.races[i]->groupCount;
    }
    return false;
}

std::optional<int> CForcesTable::SelectedRow() const
{
    if (!HasSelection(battle_, selection_))
        return std::nullopt;
    int row = 0;
    for (int i = 0; i < selection_.race; ++i)
        row += battle_.Races().races[i]->groupCount + 2;
    // The 1 is the race's own heading. With races of 3 and 2 groups, the second group of the
    // second race is in row 5 + 1 + 1 = 7, counted from 0.
    return row + 1 + selection_.group;
}

void CForcesTable::DrawHeadings(CTextCanvas& canvas) const
{
    const TextAlign kept = canvas.SetTextAlign(TextAlign::Left);
    const CTextMetrics metrics = canvas.MeasureFont();
    // Uses the layout of the rows' present values, so that the headings move together with the
    // columns below them.
    CTableRow(canvas, metrics, 0).Headings(kColumns, Rows(metrics).layout);
    canvas.SetTextAlign(kept);
}

CTableGrid CForcesTable::Grid(const CTextMetrics& metrics) const
{
    const CRaceTable& table = battle_.Races();
    CRows rows = Rows(metrics);
    CTableGrid grid{kColumns, std::move(rows.layout.ends), {}};
    auto next = rows.cells.begin();
    for (int i = 0; i < table.raceCount; ++i) {
        const CRace& race = *table.races[i];
        grid.rows.push_back({{RaceHeading(race)}, true});
        // The cells are moved out of the local rows, each used once, so this loop must visit the
        // groups in the order in which Rows added them.
        for (int j = 0; j < race.groupCount; ++j)
            grid.rows.push_back({std::move(*next++)});
        grid.rows.emplace_back();
    }
    return grid;
}

std::string CForcesTable::TabSeparatedText() const
{
    // A row per group, named by its race, where the pane heads each race's rows.
    CTabSeparatedText text;
    // The race's name becomes a first column here, matched by the name passed with each group's
    // cells below.
    text.Headings(kColumns, "Race");
    const CRaceTable& table = battle_.Races();
    const CBattleFigures figures = BattleFigures(battle_);
    for (int i = 0; i < table.raceCount; ++i)
        for (int j = 0; j < table.races[i]->groupCount; ++j)
            text.Cells(GroupCells(*table.races[i]->groups[j], figures.races[i].groups[j]),
                       &table.races[i]->name);
    return text.Text();
}
