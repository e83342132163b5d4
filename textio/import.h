#pragma once

#include <string>

#include "base/outcome.h"

class CBattle;
class CMessageSink;

// Adds the designs of a ship data file, one a line: race, name, D, A, W, S, C; numbers
// and names that the writer could not write back are reported to messages (the numbers read as 0,
// the lines of such names passed over), and so is the first design beyond
// kMaxBattleRows, where the import stops. The failure, with the system's reason, when
// the file cannot be opened or read to its end; the designs read stay. What the import
// reports goes to messages.
COutcome<void> ImportShipData(CBattle& battle, const std::string& path, CMessageSink& messages);
