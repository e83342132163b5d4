#pragma once

#include "forces/race.h"
#include "forces/shiptype.h"

// The forces of a battle: the races in their order with their relations and groups,
// and the races' designs, which the groups point to. A value: a copy holds designs of
// its own that its groups point to, and a move keeps every address. Through a const
// view nothing of it can be changed.
struct CBattleForces {
    CShipTypeMap shipTypes;
    CRaceTable raceTable;

    CBattleForces() = default;
    CBattleForces(const CBattleForces& from);
    CBattleForces& operator=(const CBattleForces& from);
    CBattleForces(CBattleForces&&) noexcept = default;
    CBattleForces& operator=(CBattleForces&&) noexcept = default;
    ~CBattleForces() = default;
};
