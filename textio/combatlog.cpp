/*
 * Writes a battle's events as text while it is being fought. Both ways of fighting go through one
 * helper, which gives the battle an observer bound to the log that SaveFile opens, or no observer
 * when detail is off. The observer's calls must come in battle order, because two of them together
 * build the line of a shot.
 */
#include "textio/combatlog.h"

#include "model/battle.h"
#include "textio/grouprow.h"
#include "textio/savefile.h"

void CCombatLogText::RoundStarted(long round)
{
    std::fprintf(log_, "\nCombat Round : %li\n", round);
}

void CCombatLogText::Shot(const CRace& attackerRace, const CGroup& attacker, const CRace& targetRace,
                          const CGroup& target)
{
    // The line stays open after the colon until ShotEnded completes it, as in "Red Scout fires on
    // Blue Drone : Destroyed".
    std::fprintf(log_, "%s %s fires on %s %s : ", attackerRace.name.c_str(), attacker.typeName.c_str(),
                 targetRace.name.c_str(), target.typeName.c_str());
}

void CCombatLogText::ShotEnded(bool destroyed)
{
    std::fputs(destroyed ? "Destroyed\n" : "Shields\n", log_);
}

void CCombatLogText::RoundEnded(const CBattle& battle)
{
    PrintGroups(battle, log_);
}

int PrintGroups(const CBattle& battle, std::FILE* log)
{
    constexpr int kShipsWidth = 3;
    int rows = 0;
    // A race without groups still gets its title and column heading, but adds nothing to the
    // count.
    for (const auto& race : battle.raceTable.races) {
        std::fprintf(log, "\n\t\t%s %s\n\n", race->name.c_str(), "Groups");
        WriteGroupColumnsHeading(log, kShipsWidth);
        std::fputs("\n", log);
        for (const auto& group : race->groups) {
            WriteGroupColumns(log, *group, kShipsWidth);
            std::fputs("\n", log);
            ++rows;
        }
        std::fputs("\n", log);
    }
    return rows;
}

namespace {

// Fights one battle with fight(observer), the observer writing the log when detailed.
template <class FightOne> int FightLogged(int detailed, const std::string& logPath, FightOne fight)
{
    if (detailed == 0) {
        fight(nullptr);
        return 0;
    }
    // Set once fight has returned, so that a failed save can be told apart: still false gives -1,
    // true gives kLogIncomplete.
    bool fought = false;
    const bool saved = SaveFile(logPath, [&fight, &fought](std::FILE* log) {
        CCombatLogText text(log);
        fight(&text);
        fought = true;
        return true;
    });
    if (saved)
        return 0;
    return fought ? kLogIncomplete : -1;
}

} // namespace

int Fight(CBattle& battle, int detailed, const std::string& logPath)
{
    return FightLogged(detailed, logPath, [&](CCombatObserver* observer) { battle.Fight(observer); });
}

int FightSeeded(CBattle& battle, std::uint64_t seed, std::uint64_t firstBattle, int detailed,
                const std::string& logPath)
{
    return FightLogged(detailed, logPath,
                       [&](CCombatObserver* observer) { battle.FightSeeded(seed, firstBattle, observer); });
}
