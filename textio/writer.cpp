#include "textio/writer.h"

#include <cinttypes>
#include <cstdlib>

#include "model/battle.h"
#include "model/statistics.h"
#include "textio/grouprow.h"
#include "textio/savefile.h"

namespace {

void WriteHeading(std::FILE* out, const char* title)
{
    std::fprintf(out, "\n\t\t%s\n\n", title);
}

void WriteExplanation(std::FILE* out, int battles)
{
    std::fprintf(out,
                 "The simulator results were run against %d simulations.\n"
                 "  The 'L' field below represents the number of ships left after the last simulation.\n"
                 "  The 'Av' field below represents average number of ships left after %d simulations.\n"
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

// A percentage in a field of the given width, or "n/a" when there is nothing to divide by.
void WritePercent(std::FILE* out, const char* format, const char* none, bool has, double value)
{
    if (has)
        std::fprintf(out, format, value);
    else
        std::fputs(none, out);
}

void WriteGroups(std::FILE* out, const CRace& race, int battles)
{
    std::fprintf(out, "\n\t\t%s %s\n\n", race.name.c_str(), "Groups");
    constexpr int kShipsWidth = 4;
    WriteGroupColumnsHeading(out, kShipsWidth);
    std::fputs("      Av    Min  Max    Sd\n", out);
    for (const auto& group : race.groups) {
        WriteGroupColumns(out, *group, kShipsWidth);
        if (battles > 0) {
            const CGroupResults results = GroupResults(*group, battles);
            std::fprintf(out, " %9.3f %4i %4i", results.average, group->minLeft, group->maxLeft);
            std::fprintf(out, "%9.3f", results.deviation);
            WritePercent(out, "%6.1f", "  n/a ", results.hasHitRate, results.hitRate);
            WritePercent(out, "%6.1f", "  n/a ", results.hasShieldRate, results.shieldRate);
            std::fprintf(out, "%9.3f%9.3f", results.shotsPerBattle, results.killsPerBattle);
        }
        std::fputs("\n", out);
    }
    std::fputs("\n", out);
}

void WriteResults(std::FILE* out, const CRaceTable& table)
{
    WriteHeading(out, "Results");
    const int battles = table.battleCount;
    if (battles > 0) {
        std::fputs("Battle Lengths\n", out);
        std::fprintf(out, "Average  : %10.2f turns\n", AverageLength(table));
        std::fprintf(out, "Shortest : %7li    turns\n", static_cast<long>(table.shortestBattle));
        std::fprintf(out, "Longest  : %7li    turns\n\n", static_cast<long>(table.longestBattle));
    }
    std::fputs("N                        W\n", out);
    for (const auto& race : table.races) {
        const CRaceResults results = RaceResults(*race, battles);
        std::fprintf(out, "%-20s %5i", race->name.c_str(), race->survivedBattles);
        WritePercent(out, "  %5.1f", "   n/a ", battles > 0, results.survival);
        std::fprintf(out, "%8" PRId64 "%10.2f", results.initialShips, results.initialMass);
        if (battles > 0) {
            std::fprintf(out, "%10.2f", results.shipsLeft);
            WritePercent(out, "%10.2f", "       n/a", results.hasShipsLeftPercent, results.shipsLeftPercent);
            std::fprintf(out, "%10.2f", results.massLeft);
            WritePercent(out, "%10.2f", "       n/a", results.hasMassLeftPercent, results.massLeftPercent);
        }
        std::fputs("\n", out);
    }
}

} // namespace

bool WriteBattle(const CBattle& battle, std::FILE* out)
{
    const CRaceTable& table = battle.raceTable;
    WriteHeading(out, "Sample Battle");
    WriteExplanation(out, table.battleCount);
    WriteRelations(out, table);
    for (const auto& race : table.races)
        WriteShipTypes(out, battle, *race);
    for (const auto& race : table.races)
        WriteGroups(out, *race, table.battleCount);
    WriteResults(out, table);
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

int WriteBattleFile(const CBattle& battle, const std::string& path)
{
    return SaveFile(path, [&battle](std::FILE* out) { return WriteBattle(battle, out); }) ? 0 : -1;
}

std::optional<std::string> BattleText(const CBattle& battle)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&bytes, &size);
    if (memory == nullptr)
        return std::nullopt;
    const bool written = WriteBattle(battle, memory);
    const bool closed = std::fclose(memory) == 0;
    const std::string text = written && closed ? std::string(bytes, size) : std::string();
    std::free(bytes);
    if (!written || !closed)
        return std::nullopt;
    return text;
}
