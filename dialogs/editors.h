#pragma once

#include <optional>

#include "battle/groupselection.h"

class CBattle;
class CMessageSink;
class CShipType;
class QWidget;

// The editors behind the Forces menu. Each runs its modal dialog on the battle.

// Group editor: a new group (the indices are ignored) or the group at the indices.
// The group added or edited when the dialog ended with OK and the model was changed;
// none when it was cancelled. What the model reports goes to messages.
std::optional<CGroupSelection> EditGroup(CBattle& battle, bool newGroup, int race, int group,
                                         CMessageSink& messages, QWidget* parent);

// Race relations and names. Adding and deleting races change the model at once;
// deleting one clears the selection. What the model reports goes to messages.
void EditRaces(CBattle& battle, CGroupSelection& selection, CMessageSink& messages, QWidget* parent);

// Ship design editor, open on the design shown or, without one, on the first design of
// the race first in its list: on OK the design is stored with AddShipType.
void EditShipDesign(CBattle& battle, QWidget* parent, const CShipType* shown = nullptr);
