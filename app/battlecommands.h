#pragma once

#include <optional>
#include <string>

#include "battle/groupselection.h"

class CBattle;
class CMessageSink;
class CShipType;
class QWidget;

// The operations of the battle that run a dialog.

// Offers to import ship designs into a new battle: a Yes/No question, then the
// file-open dialog; a message tells how many designs were read and offers to add the
// races that own them. The question and what the import reports go to messages.
void PromptShipImport(CBattle& battle, CMessageSink& messages, QWidget* parent);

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

// The group editor on the selected group; false when nothing is selected or the
// editor changed nothing.
bool EditSelectedGroup(CBattle& battle, const CGroupSelection& selection, CMessageSink& messages,
                       QWidget* parent);

// Reads text copied from a turn report (relations, ship types, groups, among the
// report's other lines) or a battle file as the battle file reader reads a file,
// adding what it finds to the forces; a message tells what was added, and the reader
// reports to messages. When the reader leaves out any of it, nothing is added.
void PasteForces(CBattle& battle, const std::string& text, CMessageSink& messages, QWidget* parent);
