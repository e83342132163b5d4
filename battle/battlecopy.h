#pragma once

class CBattle;
struct CGroupSelection;

// Makes to a battle of the same forces as from (its races and relations, designs and
// groups, in their order), with the statistics cleared as Clear Statistics clears them (the
// ships left of the last battle stay).
void CopyForces(const CBattle& from, CBattle& to);

// Makes to hold the group of from that the selection names, alone, with its race and
// its design; nothing when it names none.
void CopyGroup(const CBattle& from, const CGroupSelection& group, CBattle& to);
