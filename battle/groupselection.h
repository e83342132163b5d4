#pragma once

class CBattle;

// The group selected in the forces pane of a document, which every window of the
// document shares: a race and a group within it, or none (-1 for both). It is only a
// pair of indices; whoever changes the battle's races keeps it naming a group or none.
struct CGroupSelection {
    int race = -1;
    int group = -1;

    void Clear() { race = group = -1; }
};

// Whether the selection names a group of the battle (a stale index names none).
bool HasSelection(const CBattle& battle, const CGroupSelection& selection);

// Deletes the selected group, if any. The group that followed moves up into the
// selected index; after the last group of a race there is none, and the selection is
// cleared.
void DeleteSelectedGroup(CBattle& battle, CGroupSelection& selection);
