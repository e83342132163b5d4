#pragma once

#include <string>

class CBattle;

// Adds the designs of a ship data file, one a line: race, name, D, A, W, S, C; numbers
// that the writer could not write back are reported and read as 0. -1 when the file
// cannot be opened or read to its end, with errno telling why (the designs read
// stay), otherwise 0.
int ImportShipData(CBattle& battle, const std::string& path);
