/*
 * Turns a fought or unfought battle into the text of a battle file. WriteBattle computes the
 * figures once and hands them, with the race table, to the section writers, which print in a fixed
 * order: explanation, relations, ship types, groups, results. Table rows with numbers are built in
 * a string and sent out by WriteRow. The section writers report no errors; WriteBattle asks the
 * stream at the end. WriteBattleFile runs it through SaveFile, BattleText through a stream in
 * memory.
 */
#include "textio/writer.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>

#include "base/format.h"
#include "battle/battle.h"
#include "results/figures.h"
#include "textio/grouprow.h"
#include "textio/savefile.h"

namespace {

// The blank line after the title does not end the section for ClassifyLine, which closes a section
// at a blank line only once a data row has opened its table.
void WriteHeading(std::FILE* out, const char* title)
{
    std::fprintf(out, "\n\t\t%s\n\n", title);
}

void WriteExplanation(std::FILE* out, std::int64_t battles)
{
    std::fprintf(out,
                 "The simulator results were run against %" PRId64 " simulations.\n"
                 "  The 'L' field below represents the number of ships left after the last simulation.\n"
                 "  The 'Av' field below represents average number of ships left after %" PRId64
                 " simulations.\n"
                 "  Listed in the Results section is the number of simulations in which the race had at\n"
                 "  at least one ship that survived.\n",
                 battles, battles);
    // ClassifyLine takes the word "Results" in the text above for a heading, so a digit in these
    // lines would make them data rows of that section.
    std::fputs("Feel free to modify any of the fields below, or to add or remove lines.\n"
               "  This file may be used as input to the battle simulator.\n",
               out);
}

void WriteRelations(std::FILE* out, const CRaceTable& table)
{
    // With fewer than two races there is no pair to list, so the heading is left out too.
    if (table.raceCount < 2) {
        std::fputs("\n", out);
        return;
    }
    WriteHeading(out, "At War");
    // Both directions of a pair get a row, taken from the first race's own atWar entry: three
    // races give six rows, and the two rows of a pair may differ.
    for (int i = 0; i < table.raceCount; ++i)
        for (int j = 0; j < table.raceCount; ++j)
            if (j != i)
                std::fprintf(out, "%-20s  %-5s  %-20s\n", table.races[i]->name.c_str(),
                             table.races[i]->atWar[j] != 0 ? "War" : "Peace", table.races[j]->name.c_str());
}

// Writes the row with its line end and empties it for the next one.
void WriteRow(std::FILE* out, std::string& row)
{
    row += '\n';
    std::fwrite(row.data(), 1, row.size(), out);
    // Emptied here so that callers can go on appending to the same string.
    row.clear();
}

void WriteShipTypes(std::FILE* out, const CBattle& battle, const CRace& race)
{
    std::fprintf(out, "\n%s Ship Types\n", race.name.c_str());
    std::fputs("N                       D     A    W      S      C\n", out);
    std::string row;
    for (const CShipType& type : battle.ShipTypes())
        if (type.race == race.name) {
            // "%-20s %6.2f %3i %6.2f %6.2f %6.2f"
            AppendLeftAligned(row, type.name, 20);
            row += ' ';
            AppendFixed(row, type.drive, 6, 2);
            row += ' ';
            AppendWhole(row, type.attacks, 3);
            for (const double value : {type.weapons, type.shields, type.cargo}) {
                row += ' ';
                AppendFixed(row, value, 6, 2);
            }
            WriteRow(out, row);
        }
}

// The field that the row got from at on in the layout of the format, after a blank of
// its own when its text does not start with one: a value as wide as its field or wider
// never runs into the field before it, while every value that fits keeps its column.
void KeepApart(std::string& row, std::size_t at)
{
    // at must be the row's size before the field was appended. In a field of width 9 with 3
    // decimals, 1234.500 comes padded and stays as it is, while 12345.678 fills all 9 places and
    // gets a blank in front, which shifts the rest of the row by one.
    if (row.size() == at || row[at] != ' ')
        row.insert(at, 1, ' ');
}

void AppendFixedField(std::string& row, double value, int width, int precision)
{
    const std::size_t at = row.size();
    AppendFixed(row, value, width, precision);
    KeepApart(row, at);
}

// A percentage in a field of the given width, or none ("n/a") when there is nothing to
// divide by.
void AppendPercent(std::string& row, bool has, double value, int width, int precision, const char* none)
{
    if (has)
        AppendFixedField(row, value, width, precision);
    else
        row += none;
}

void WriteGroups(std::FILE* out, const CRace& race, const CRaceFigures& figures)
{
    std::fprintf(out, "\n\t\t%s %s\n\n", race.name.c_str(), "Groups");
    // The heading and the rows take the same width, so that their columns line up.
    constexpr int kShipsWidth = 4;
    WriteGroupColumnsHeading(out, kShipsWidth);
    std::fputs("      Av    Min  Max    Sd\n", out);
    std::string row;
    for (std::size_t g = 0; g < race.groups.size(); ++g) {
        // Figures and groups are paired by index, so both lists must keep the same order.
        const CGroupFigures& group = figures.groups[g];
        AppendGroupColumns(row, *race.groups[g], group.left, kShipsWidth);
        // A group that has not fought ends after the common columns.
        if (group.fought) {
            // " %9.3f %4i %4i"
            row += ' ';
            AppendFixed(row, group.average, 9, 3);
            for (const int left : {group.minLeft, group.maxLeft}) {
                row += ' ';
                AppendWhole(row, left, 4);
            }
            AppendFixedField(row, group.deviation, 9, 3);
            // The replacement text is 6 characters long, as wide as the field, so the later
            // columns stay in place.
            AppendPercent(row, group.hasHitRate, group.hitRate, 6, 1, "  n/a ");
            AppendPercent(row, group.hasShieldRate, group.shieldRate, 6, 1, "  n/a ");
            AppendFixedField(row, group.shotsPerBattle, 9, 3);
            AppendFixedField(row, group.killsPerBattle, 9, 3);
        }
        WriteRow(out, row);
    }
    // This blank line ends the table for ClassifyLine, which then leaves the groups section.
    std::fputs("\n", out);
}

void WriteResults(std::FILE* out, const CRaceTable& table, const CBattleFigures& figures)
{
    WriteHeading(out, "Results");
    if (figures.fought) {
        std::fputs("Battle Lengths\n", out);
        std::fprintf(out, "Average  : %10.2f turns\n", figures.averageLength);
        std::fprintf(out, "Shortest : %7li    turns\n", figures.shortestBattle);
        std::fprintf(out, "Longest  : %7li    turns\n\n", figures.longestBattle);
    }
    std::fputs("N                        W\n", out);
    std::string row;
    for (int r = 0; r < table.raceCount; ++r) {
        const CRaceFigures& race = figures.races[r];
        // "%-20s %5" PRId64, then the survival as "  %5.1f"
        AppendLeftAligned(row, table.races[r]->name, 20);
        row += ' ';
        AppendWhole(row, race.survivedBattles, 5);
        if (race.fought) {
            row += "  ";
            AppendFixed(row, race.survivalPercent, 5, 1);
        } else {
            // Seven characters, the same as the two blanks and the five-wide percentage of the
            // other branch.
            row += "   n/a ";
        }
        // Done by hand because AppendFixedField formats only a double with decimals: 12345678
        // ships fill the 8 places and need the extra blank.
        const std::size_t at = row.size();
        AppendWhole(row, race.initialShips, 8);
        KeepApart(row, at);
        AppendFixedField(row, race.initialMass, 10, 2);
        // Initial ships and mass are known without a fight; what is left of them is not, so the
        // row ends early.
        if (race.fought) {
            AppendFixedField(row, race.shipsLeft, 10, 2);
            AppendPercent(row, race.hasShipsLeftPercent, race.shipsLeftPercent, 10, 2, "       n/a");
            AppendFixedField(row, race.massLeft, 10, 2);
            AppendPercent(row, race.hasMassLeftPercent, race.massLeftPercent, 10, 2, "       n/a");
        }
        WriteRow(out, row);
    }
}

} // namespace

bool WriteBattle(const CBattle& battle, std::FILE* out)
{
    const CRaceTable& table = battle.Races();
    const CBattleFigures figures = BattleFigures(battle);
    WriteHeading(out, "Sample Battle");
    WriteExplanation(out, figures.battles);
    WriteRelations(out, table);
    for (const auto& race : table.races)
        WriteShipTypes(out, battle, *race);
    for (int r = 0; r < table.raceCount; ++r)
        WriteGroups(out, *table.races[r], figures.races[r]);
    WriteResults(out, table, figures);
    // A failed write leaves the stream's error indicator set, so one check here covers the whole
    // text. The flush comes first because buffered output may fail only then.
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

COutcome<void> WriteBattleFile(const CBattle& battle, const std::string& path)
{
    return SaveFile(path, [&battle](std::FILE* out) { return WriteBattle(battle, out); });
}

COutcome<std::string> BattleText(const CBattle& battle)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    if (out == nullptr)
        return CFailure{errno, "memory"};
    const bool written = WriteBattle(battle, out);
    // Kept before fclose, which may change errno.
    const int error = errno;
    // The stream must be closed before bytes and size are used: open_memstream brings them up to
    // date only at a flush or close. The buffer then belongs to the caller, so it is copied and
    // freed, whether the writing succeeded or not.
    std::fclose(out);
    std::string text = written ? std::string(bytes, size) : std::string();
    std::free(bytes);
    if (!written)
        return CFailure{error, "memory"};
    return text;
}
