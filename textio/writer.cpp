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
    std::fputs("Feel free to modify any of the fields below, or to add or remove lines.\n"
               "  This file may be used as input to the battle simulator.\n",
               out);
}

void WriteRelations(std::FILE* out, const CRaceTable& table)
{
    if (table.raceCount < 2) {
        std::fputs("\n", out);
        return;
    }
    WriteHeading(out, "At War");
    for (int i = 0; i < table.raceCount; ++i)
        for (int j = 0; j < table.raceCount; ++j)
            if (j != i)
                std::fprintf(out, "%-20s  %-5s  %-20s\n", table.races[i]->name.c_str(),
                             table.races[i]->atWar[j] != 0 ? "War" : "Peace", table.races[j]->name.c_str());
}

void WriteShipTypes(std::FILE* out, const CBattle& battle, const CRace& race)
{
    std::fprintf(out, "\n%s Ship Types\n", race.name.c_str());
    std::fputs("N                       D     A    W      S      C\n", out);
    for (const CShipType& type : battle.ShipTypes())
        if (type.race == race.name)
            std::fprintf(out, "%-20s %6.2f %3i %6.2f %6.2f %6.2f\n", type.name.c_str(), type.drive,
                         type.attacks, type.weapons, type.shields, type.cargo);
}

// A field in the layout of the format, after a blank of its own when its text does not
// start with one: a value as wide as its field or wider never runs into the field
// before it, while every value that fits keeps its column.
void WriteField(std::FILE* out, const std::string& text)
{
    if (text.empty() || text[0] != ' ')
        std::fputc(' ', out);
    std::fputs(text.c_str(), out);
}

// A percentage in a field of the given width, or "n/a" when there is nothing to divide by.
void WritePercent(std::FILE* out, const char* format, const char* none, bool has, double value)
{
    if (has)
        WriteField(out, Format(format, value));
    else
        std::fputs(none, out);
}

void WriteGroups(std::FILE* out, const CRace& race, const CRaceFigures& figures)
{
    std::fprintf(out, "\n\t\t%s %s\n\n", race.name.c_str(), "Groups");
    constexpr int kShipsWidth = 4;
    WriteGroupColumnsHeading(out, kShipsWidth);
    std::fputs("      Av    Min  Max    Sd\n", out);
    for (std::size_t g = 0; g < race.groups.size(); ++g) {
        const CGroupFigures& group = figures.groups[g];
        WriteGroupColumns(out, *race.groups[g], group.left, kShipsWidth);
        if (group.fought) {
            std::fprintf(out, " %9.3f %4i %4i", group.average, group.minLeft, group.maxLeft);
            WriteField(out, Format("%9.3f", group.deviation));
            WritePercent(out, "%6.1f", "  n/a ", group.hasHitRate, group.hitRate);
            WritePercent(out, "%6.1f", "  n/a ", group.hasShieldRate, group.shieldRate);
            WriteField(out, Format("%9.3f", group.shotsPerBattle));
            WriteField(out, Format("%9.3f", group.killsPerBattle));
        }
        std::fputs("\n", out);
    }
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
    for (int r = 0; r < table.raceCount; ++r) {
        const CRaceFigures& race = figures.races[r];
        std::fprintf(out, "%-20s %5" PRId64, table.races[r]->name.c_str(), race.survivedBattles);
        WritePercent(out, "  %5.1f", "   n/a ", race.fought, race.survivalPercent);
        WriteField(out, Format("%8" PRId64, race.initialShips));
        WriteField(out, Format("%10.2f", race.initialMass));
        if (race.fought) {
            WriteField(out, Format("%10.2f", race.shipsLeft));
            WritePercent(out, "%10.2f", "       n/a", race.hasShipsLeftPercent, race.shipsLeftPercent);
            WriteField(out, Format("%10.2f", race.massLeft));
            WritePercent(out, "%10.2f", "       n/a", race.hasMassLeftPercent, race.massLeftPercent);
        }
        std::fputs("\n", out);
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
    const int error = errno;
    std::fclose(out);
    std::string text = written ? std::string(bytes, size) : std::string();
    std::free(bytes);
    if (!written)
        return CFailure{error, "memory"};
    return text;
}
