#pragma once

#include <QString>
#include <string>

class CBattle;
class QMimeData;

// Forces on the Clipboard. Copy and Cut put a table there as tab-separated text, for
// other programs, and beside it the forces that the table shows as a battle file, which
// Paste reads: the text of a table leaves out what a battle needs (the designs, the
// technologies of the groups).

// Puts the table's text on the Clipboard, with the forces of the battle.
void PutForcesOnClipboard(const CBattle& battle, const QString& tableText);

// Whether the data hold anything for Paste to read.
bool HoldsPastable(const QMimeData* data);

// What Paste reads of the data: the forces put there by Copy or Cut, or else the text
// (tables copied from a turn report, say).
std::string PastedText(const QMimeData* data);
