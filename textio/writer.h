#pragma once

#include <cstdio>

class CBattle;

// Writes the battle file of the battle (relations, designs, groups with their results,
// the results of every race) to an open stream. False when the stream reports an error.
bool WriteBattle(const CBattle& battle, std::FILE* out);
