/*
 * Writes the combat log of a battle as text while the battle is being fought. The battle calls the
 * observer, whose methods print straight to the open file, and the table after a round comes from
 * PrintGroups. Fight and FightSeeded each wrap their battle call in a lambda for FightLogged,
 * which decides whether there is an observer and a file at all and turns the outcome of saving
 * into a CLoggedFight.
 */
#include "textio/combatlog.h"

#include "battle/battle.h"
#include "textio/grouprow.h"
#include "textio/savefile.h"

void CCombatLogText::RoundStarted(long round)
{
    std::fprintf(log_, "\nCombat Round : %li\n", round);
}

void CCombatLogText::Shot(const CRace& attackerRace, const CGroup& attacker, const CRace& targetRace,
                          const CGroup& target)
{
    // The line is left open after the colon; ShotEnded completes it, so the two calls must come in
    // pairs.
    std::fprintf(log_, "%s %s fires on %s %s : ", attackerRace.name.c_str(), attacker.typeName.c_str(),
                 targetRace.name.c_str(), target.typeName.c_str());
}

void CCombatLogText::ShotEnded(bool destroyed)
{
    std::fputs(destroyed ? "Destroyed\n" : "Shields\n", log_);
}

void CCombatLogText::RoundEnded(const CRaceTable& forces, const std::vector<int>& groupsLeft)
{
    PrintGroups(forces, groupsLeft, log_);
}

int PrintGroups(const CRaceTable& forces, const std::vector<int>& groupsLeft, std::FILE* log)
{
    constexpr int kShipsWidth = 3;
    // Counts on across the races, because groupsLeft is one flat list: after a race with 2 groups,
    // the next race's first group reads groupsLeft[2]. The list needs an entry for every group of
    // every race.
    int rows = 0;
    for (const auto& race : forces.races) {
        std::fprintf(log, "\n\t\t%s %s\n\n", race->name.c_str(), "Groups");
        WriteGroupColumnsHeading(log, kShipsWidth);
        std::fputs("\n", log);
        std::string row;
        for (const auto& group : race->groups) {
            AppendGroupColumns(row, *group, groupsLeft[static_cast<std::size_t>(rows)], kShipsWidth);
            row += '\n';
            std::fwrite(row.data(), 1, row.size(), log);
            row.clear();
            ++rows;
        }
        std::fputs("\n", log);
    }
    return rows;
}

namespace {

// Fights one battle with fight(observer), the observer writing the log when detailed.
template <class FightOne> CLoggedFight FightLogged(bool detailed, const std::string& logPath, FightOne fight)
{
    if (!detailed) {
        fight(nullptr);
        return {};
    }
    // Set only once the fight has returned. If SaveFile fails without having run the lambda it is
    // still false, which tells LogNotCreated from LogIncomplete.
    bool fought = false;
    const COutcome<void> saved = SaveFile(logPath, [&fight, &fought](std::FILE* log) {
        CCombatLogText text(log);
        fight(&text);
        fought = true;
        return true;
    });
    if (saved)
        return {};
    return {fought ? FightResult::LogIncomplete : FightResult::LogNotCreated, saved.Failure()};
}

} // namespace

CLoggedFight Fight(CBattle& battle, bool detailed, const std::string& logPath)
{
    return FightLogged(detailed, logPath, [&](CCombatObserver* observer) { battle.Fight(observer); });
}

CLoggedFight FightSeeded(CBattle& battle, std::uint64_t seed, std::uint64_t firstBattle, bool detailed,
                         const std::string& logPath)
{
    return FightLogged(detailed, logPath,
                       [&](CCombatObserver* observer) { battle.FightSeeded(seed, firstBattle, observer); });
}
