#pragma once

#include <cmath>

#include "forces/group.h"
#include "forces/shipmath.h"
#include "forces/shiptype.h"

// The argument near the guess at which the rising function gives the wanted value bit
// for bit, the guess moved a last bit at a time; not a number when no double gives it.
// Thresholds of the kill test are met exactly this way: two decimals, as a battle file
// holds values, put no ratio on one, since a defence has the shield factor's thirteen
// decimals and a cube root in it.
template <class Rising> double ArgumentGiving(double wanted, double guess, Rising f)
{
    double x = guess;
    for (int step = 0; step < 8 && f(x) != wanted; ++step)
        x = std::nextafter(x, f(x) < wanted ? HUGE_VAL : -HUGE_VAL);
    return f(x) == wanted ? x : std::nan("");
}

// An attack whose ratio to the defence, as the kill test divides it, is the ratio given.
// Not every ratio has one when the defence is not a power of two.
inline double AttackForRatio(double ratio, double defence)
{
    return ArgumentGiving(ratio, ratio * defence, [defence](double attack) { return attack / defence; });
}

// The shields technology at which a group of the design, without cargo, has the kill
// defence given, bit for bit.
inline double ShieldsTechForDefence(const CShipDesign& design, double defence)
{
    CShipType type(design);
    CGroup group;
    group.type = &type;
    group.shieldsTech = 1;
    return ArgumentGiving(defence, defence / KillDefence(group), [&](double tech) {
        group.shieldsTech = tech;
        return KillDefence(group);
    });
}
