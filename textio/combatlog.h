#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "engine/combatobserver.h"

class CBattle;

// The detailed combat log: every round, every shot with its outcome, and the groups
// with their ships left after each round.
class CCombatLogText : public CCombatObserver {
public:
    explicit CCombatLogText(std::FILE* log) : log_(log) {}

    void RoundStarted(long round) override;
    void Shot(const CRace& attackerRace, const CGroup& attacker, const CRace& targetRace,
              const CGroup& target) override;
    void ShotEnded(bool destroyed) override;
    void RoundEnded(const CRaceTable& forces, const std::vector<int>& groupsLeft) override;

private:
    std::FILE* log_;
};

// The groups of every race with their ships left (race by race in their order), as the
// log shows them after a round; the number of group rows written.
int PrintGroups(const CRaceTable& forces, const std::vector<int>& groupsLeft, std::FILE* log);

// How a fight with its combat log ended.
enum class FightResult {
    Fought,
    // The log cannot be created: no battle is fought.
    LogNotCreated,
    // The battle was fought and counts, but its log could not be written whole. A log
    // saved over a regular file is then not saved at all, the old file kept; a device or
    // FIFO holds what went through.
    LogIncomplete,
};

struct CLoggedFight {
    FightResult result = FightResult::Fought;
    CFailure failure; // why the log is not saved, unless fought with it
};

// Fights one battle; when detailed, it saves the combat log to the path as SaveFile does.
CLoggedFight Fight(CBattle& battle, bool detailed, const std::string& logPath);
// The same for a battle of a seeded batch (CBattle::FightSeeded).
CLoggedFight FightSeeded(CBattle& battle, std::uint64_t seed, std::uint64_t firstBattle, bool detailed,
                         const std::string& logPath);
