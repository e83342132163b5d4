#pragma once

class CBattle;

// Makes to a battle of the same forces as from: its races and relations, designs and
// groups, in their order, with its statistics cleared as Clear Statistics clears them
// (the ships left of the last battle stay), and no selection. Whatever to held before
// is gone; from is not changed. Messages go where from's go.
void CopyForces(const CBattle& from, CBattle& to);
