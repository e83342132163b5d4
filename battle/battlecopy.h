#pragma once

class CBattle;

// Makes to a battle of the same forces and results as from: its races and relations,
// designs and groups, in their order, and the statistics of the battles fought.
// Whatever to held before is gone; from is not changed.
void CopyBattle(const CBattle& from, CBattle& to);

// The same forces with the statistics cleared as Clear Statistics clears them (the
// ships left of the last battle stay).
void CopyForces(const CBattle& from, CBattle& to);
