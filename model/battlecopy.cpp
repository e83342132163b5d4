#include "model/battlecopy.h"

#include "model/battle.h"

void CopyForces(const CBattle& from, CBattle& to)
{
    to.CopyFrom(from);
    to.ClearStatistics();
    to.messages = from.messages;
}
