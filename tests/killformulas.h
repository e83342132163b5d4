#pragma once

#include "base/roundedpow.h"
#include "forces/group.h"
#include "forces/shipmath.h"
#include "forces/shiptype.h"

// The kill test as the engine's formulas make it: whether the attacker can damage the
// target at all, and whether a shot with the draw n kills (a target of defence 0 needs
// no draw).
inline bool CanDamage(const CGroup& attacker, const CGroup& target)
{
    return HasGuns(*attacker.type) && CanDamageWith(Attack(attacker.weaponsTech, attacker.type->weapons),
                                                    KillDefence(target), DamageDefence(target));
}

inline bool KillsWithDraw(const CGroup& attacker, const CGroup& target, int n)
{
    return RoundedPow(kKillBase, ExponentOf(n)) <
           Attack(attacker.weaponsTech, attacker.type->weapons) / KillDefence(target);
}
