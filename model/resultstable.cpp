/*
 * Draws the results pane's text: row 0 holds the battle lengths, and race i takes row i + 1. The
 * figures are computed afresh from the race table on every draw, by RaceResults and AverageLength.
 * Before the first battle only the values that need no division by the battle count appear.
 */
#include "model/resultstable.h"

#include <cinttypes>
#include <cstdint>
#include <string>

#include "model/battle.h"
#include "model/statistics.h"
#include "model/tablerow.h"

namespace {

// A percentage of a race whose base (ships or mass brought) is 0 has no value.
std::string Percent(bool available, double percent)
{
    return available ? Format("%.2f", percent) : "n/a";
}

} // namespace

void CResultsTable::DrawResults(CTextCanvas& canvas) const
{
    const CTextMetrics metrics = canvas.MeasureFont();
    const CRaceTable& table = battle_.raceTable;
    const int battleCount = table.battleCount;
    const TextAlign kept = canvas.SetTextAlign(TextAlign::Left);
    CTableRow heading(canvas, metrics, 0);
    heading.Left(0, "Results");
    // Without a battle the average has no divisor, and shortestBattle still holds its huge
    // starting value.
    if (battleCount > 0) {
        heading.Right(15, Format("%.2f", AverageLength(table)));
        heading.Right(25, Format("%li", static_cast<long>(table.shortestBattle)));
        heading.Right(35, Format("%li", static_cast<long>(table.longestBattle)));
    }
    for (int i = 0; i < table.raceCount; ++i) {
        const CRace& race = *table.races[i];
        // Called even with no battles: RaceResults then fills in just the initial ships and mass,
        // which are drawn below in either case.
        const CRaceResults results = RaceResults(race, battleCount);
        CTableRow row(canvas, metrics, 1 + static_cast<std::int64_t>(i));
        row.Left(0, race.name);
        row.Right(21, Format("%i", race.survivedBattles));
        // Its 95 % interval ("99.0 - 99.8", 11 characters) has no room before the initial
        // ships, which end at 41 and take up to 10: the Distribution window shows it.
        if (battleCount > 0)
            row.Right(31, Format("%.3f", results.survival));
        row.Right(41, Format("%" PRId64, results.initialShips));
        row.Right(51, Format("%.2f", results.initialMass));
        if (battleCount > 0) {
            row.Right(61, Format("%.2f", results.shipsLeft));
            row.Right(71, Percent(results.hasShipsLeftPercent, results.shipsLeftPercent));
            row.Right(81, Format("%.2f", results.massLeft));
            row.Right(91, Percent(results.hasMassLeftPercent, results.massLeftPercent));
        }
    }
    canvas.SetTextAlign(kept);
}

// The extra row is the one with the battle lengths; the column headings are not counted.
int CResultsTable::ResultsRowCount() const
{
    return battle_.raceTable.raceCount + 1;
}
