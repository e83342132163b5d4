#pragma once

#include <string>

class CBattle;
class CMessageSink;
struct CGroupSelection;
class QWidget;

// The operations of the battle that run a dialog.

// Offers to import ship designs into a new battle: a Yes/No question, then the
// file-open dialog; a message tells how many designs were read and offers to add the
// races that own them. The question and what the import reports go to messages.
void PromptShipImport(CBattle& battle, CMessageSink& messages, QWidget* parent);

// The group editor on the selected group; false when nothing is selected or the
// editor changed nothing.
bool EditSelectedGroup(CBattle& battle, const CGroupSelection& selection, CMessageSink& messages,
                       QWidget* parent);

// Reads text copied from a turn report (relations, ship types, groups, among the
// report's other lines) or a battle file as the battle file reader reads a file,
// adding what it finds to the forces; a message tells what was added, and the reader
// reports to messages. When the reader leaves out any of it, nothing is added.
void PasteForces(CBattle& battle, const std::string& text, CMessageSink& messages, QWidget* parent);
