#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/combatobserver.h"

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
    void RoundEnded(const CBattle& battle) override;

private:
    std::FILE* log_;
};

// The groups of every race with their ships left, as the log shows them after a
// round; the number of group rows written.
int PrintGroups(const CBattle& battle, std::FILE* log);

// What Fight returns when the battle was fought and counts, but its log could not be
// written whole (errno tells why). A log saved over a regular file is then not saved
// at all, the old file kept; a device or FIFO holds what went through.
inline constexpr int kLogIncomplete = -2;

// Fights one battle; with detailed not 0 it saves the combat log to the path as
// SaveFile does. -1 when the log cannot be created (no battle is fought then, errno
// tells why), kLogIncomplete, otherwise 0.
int Fight(CBattle& battle, int detailed, const std::string& logPath);
// The same for a battle of a seeded batch (CBattle::FightSeeded).
int FightSeeded(CBattle& battle, std::uint64_t seed, std::uint64_t firstBattle, int detailed,
                const std::string& logPath);
