#pragma once

#include <vector>

struct CGroup;
struct CRace;
struct CRaceTable;

// Follows a battle as it is fought, for the detailed combat log. The engine calls it
// only when one is given, so a battle without it pays nothing.
class CCombatObserver {
public:
    virtual ~CCombatObserver() = default;
    virtual void RoundStarted(long round) = 0;
    virtual void Shot(const CRace& attackerRace, const CGroup& attacker, const CRace& targetRace,
                      const CGroup& target) = 0;
    virtual void ShotEnded(bool destroyed) = 0;
    // After every round, with the ships alive of every group of the battle, race by
    // race in their order.
    virtual void RoundEnded(const CRaceTable& forces, const std::vector<int>& groupsLeft) = 0;
};
