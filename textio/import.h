#pragma once

#include <string>

class CBattle;

// Adds the designs of a ship data file, one a line: race, name, D, A, W, S, C.
// -1 when the file cannot be opened or a read fails (the designs read stay), otherwise 0.
int ImportShipData(CBattle& battle, const std::string& path);
