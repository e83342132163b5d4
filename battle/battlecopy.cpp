#include "battle/battlecopy.h"

#include "battle/battle.h"

void CopyBattle(const CBattle& from, CBattle& to)
{
    to.CopyFrom(from);
}

void CopyForces(const CBattle& from, CBattle& to)
{
    to.CopyFrom(from);
    to.ClearStatistics();
}
