#include "battle/battlecopy.h"

#include "battle/battle.h"

void CopyBattle(const CBattle& from, CBattle& to)
{
    to.CopyFrom(from);
    to.messages = from.messages;
}

void CopyForces(const CBattle& from, CBattle& to)
{
    to.CopyFrom(from);
    to.ClearStatistics();
    to.messages = from.messages;
}
