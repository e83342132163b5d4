/*
 * Checks a selection against the battle's present counts, and deletes the selected group while
 * keeping the selection valid or cleared.
 */
#include "battle/groupselection.h"

#include "battle/battle.h"

bool HasSelection(const CBattle& battle, const CGroupSelection& selection)
{
    const CRaceTable& table = battle.Races();
    // The race is checked first because it indexes the races for the group count.
    return selection.race >= 0 && selection.race < table.raceCount && selection.group >= 0 &&
           selection.group < table.races[selection.race]->groupCount;
}

void DeleteSelectedGroup(CBattle& battle, CGroupSelection& selection)
{
    if (!HasSelection(battle, selection))
        return;
    battle.DeleteGroup(selection.race, selection.group);
    if (selection.group >= battle.Races().races[selection.race]->groupCount)
        selection.Clear();
}
