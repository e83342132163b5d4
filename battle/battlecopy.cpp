#include "battle/battlecopy.h"

#include "battle/battle.h"
#include "battle/groupselection.h"

namespace {

// What the copy of a group would report: nothing the battle it is in has not reported.
class CUnreported : public CMessageSink {
public:
    void ShowMessage(const CMessage& /*message*/) override {}
    bool AskYesNo(const CMessage& /*question*/) override { return false; }
};

} // namespace

void CopyForces(const CBattle& from, CBattle& to)
{
    to.CopyFrom(from);
    to.ClearStatistics();
}

void CopyGroup(const CBattle& from, const CGroupSelection& group, CBattle& to)
{
    to.Clear();
    if (!HasSelection(from, group))
        return;
    const CRace& race = *from.Races().races[group.race];
    const CGroup& copied = *race.groups[group.group];
    CUnreported unreported;
    const int owner = *to.AddRace(race.name, unreported);
    to.AddShipType(copied.type->Get());
    const CGroupValues values = copied.Values();
    if (const std::optional<int> index = to.CreateGroup(owner, values, unreported))
        to.SetGroup(owner, *index, values, copied.defence);
}
