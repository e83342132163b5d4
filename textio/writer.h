#pragma once

#include <cstdio>
#include <string>

#include "base/outcome.h"

class CBattle;

// Writes the battle file of the battle (relations, designs, groups with their results,
// the results of every race) to an open stream. False when the stream reports an error.
bool WriteBattle(const CBattle& battle, std::FILE* out);

// The battle file of the battle as text; the failure when the memory for it runs out.
COutcome<std::string> BattleText(const CBattle& battle);

// Saves the battle file to the path (SaveFile's rules, its failure when it cannot be
// written).
COutcome<void> WriteBattleFile(const CBattle& battle, const std::string& path);
