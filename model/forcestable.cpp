/*
 * Draws the groups of each race as rows of text and maps a click back to a group. DrawForces,
 * ForcesRowCount and SelectAt each work out the rows for themselves and must agree on one layout:
 * a heading, a row per group, a blank row. DrawForces also stores the font metrics from which
 * SelectAt takes the row height, so drawing has to come before a click is looked up. The selection
 * lives in the battle: SelectAt writes it and the next DrawForces inverts that row.
 */
#include "model/forcestable.h"

#include <cstdint>
#include <string>

#include "model/battle.h"
#include "model/shipmath.h"
#include "model/statistics.h"
#include "model/tablerow.h"

namespace {

std::string Rate(bool available, double rate)
{
    return available ? Format("%.1f", rate) : "n/a";
}

void DrawGroupRow(CTableRow& row, const CGroup& group, int battleCount)
{
    const CShipType& type = *group.type;
    row.Right(5, Format("%i", group.ships));
    row.Left(6, group.typeName);
    row.Right(35, Format("%i x", type.attacks));
    row.Left(36, Format("%.2f", Attack(group.weaponsTech, type.weapons)));
    row.Right(54, Format("%.2f", group.defence));
    row.Right(60, group.cargoType);
    row.Right(67, Format("%.2f", group.cargoQuantity));
    row.Right(74, Format("%i", group.left));
    // The remaining figures are divided by the number of battles, so before the first battle the
    // row ends here.
    if (battleCount < 1)
        return;
    const CGroupResults results = GroupResults(group, battleCount);
    row.Right(84, Format("%.3f", results.average));
    row.Right(89, Format("%i", group.minLeft));
    row.Right(94, Format("%i", group.maxLeft));
    row.Right(104, Format("%.3f", results.deviation));
    row.Right(110, Rate(results.hasHitRate, results.hitRate));
    row.Right(116, Rate(results.hasShieldRate, results.shieldRate));
    row.Right(126, Format("%.3f", results.shotsPerBattle));
    row.Right(136, Format("%.3f", results.killsPerBattle));
}

} // namespace

void CForcesTable::DrawForces(CTextCanvas& canvas, const CRect& client)
{
    metrics_ = canvas.MeasureFont();
    const CRaceTable& table = battle_.raceTable;
    const int battleCount = table.battleCount;
    std::int64_t r = 0;
    for (int i = 0; i < table.raceCount; ++i) {
        const CRace& race = *table.races[i];
        // The heading takes the alignment every group row restores: left, as the canvas starts.
        canvas.DrawText(0, static_cast<int>(r * metrics_.height), race.name + " Groups");
        ++r;
        for (int j = 0; j < race.groupCount; ++j) {
            CTableRow row(canvas, metrics_, r);
            const TextAlign kept = canvas.SetTextAlign(TextAlign::Right);
            DrawGroupRow(row, *race.groups[j], battleCount);
            if (i == battle_.selectedRace && j == battle_.selectedGroup)
                canvas.InvertRect(CRect{client.left, row.Top(), client.right, row.Top() + metrics_.height});
            canvas.SetTextAlign(kept);
            ++r;
        }
        ++r; // the blank row
    }
}

// Races with 3 and 0 groups take 5 + 2 = 7 rows: the blank row after the last race counts too.
int CForcesTable::ForcesRowCount() const
{
    int rows = 0;
    for (const auto& race : battle_.raceTable.races)
        rows += race->groupCount + 2;
    return rows;
}

bool CForcesTable::SelectAt(int /*x*/, int y)
{
    // Cleared first, so that a click on a heading, a blank row or below the table deselects.
    battle_.selectedRace = -1;
    battle_.selectedGroup = -1;
    const CRaceTable& table = battle_.raceTable;
    const std::int64_t height = metrics_.height;
    std::int64_t r = 0;
    for (int i = 0; i < table.raceCount; ++i) {
        ++r; // heading
        for (int j = 0; j < table.races[i]->groupCount; ++j, ++r) {
            // With a height of 16 and two groups in the first race, y = 40 lies in row 2 (32 to
            // 47): race 0, group 1.
            if (r * height <= y && y < (r + 1) * height) {
                battle_.selectedRace = i;
                battle_.selectedGroup = j;
            }
        }
        ++r; // blank row
    }
    return true;
}
