#pragma once

class CBattle;
class QWidget;

// The operations of the battle that run a dialog.

// Offers to import ship designs into a new battle: a Yes/No question, then the
// file-open dialog.
void PromptShipImport(CBattle& battle, QWidget* parent);

// The group editor on the selected group; false when nothing is selected or the
// editor changed nothing.
bool EditSelectedGroup(CBattle& battle, QWidget* parent);
