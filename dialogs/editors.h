#pragma once

class CBattle;
class CMessageSink;
struct CGroupSelection;
class QWidget;

// The editors behind the Forces menu. Each runs its modal dialog on the battle.

// Group editor: a new group (the indices are ignored) or the group at the indices.
// True when the dialog ended with OK and the model was changed, false when it was cancelled.
// What the model reports goes to messages.
bool EditGroup(CBattle& battle, bool newGroup, int race, int group, CMessageSink& messages, QWidget* parent);

// Race relations and names. Adding and deleting races change the model at once;
// deleting one clears the selection. What the model reports goes to messages.
void EditRaces(CBattle& battle, CGroupSelection& selection, CMessageSink& messages, QWidget* parent);

// Ship design editor: on OK the design is stored with AddShipType.
void EditShipDesign(CBattle& battle, QWidget* parent);
