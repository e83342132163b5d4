#pragma once

#include <string>

class CBattle;
class CMessageSink;

// Adds the designs of a ship data file, one a line: race, name, D, A, W, S, C; numbers
// and names that the writer could not write back are reported to messages (the numbers read as 0,
// the lines of such names passed over), and so is the first design beyond
// kMaxBattleRows, where the import stops. -1 when the file
// cannot be opened or read to its end, with errno telling why (the designs read
// stay), otherwise 0.
int ImportShipData(CBattle& battle, const std::string& path, CMessageSink& messages);
