#pragma once

#include <string>

class CBattle;

// Reads a battle file into the battle: relations, designs and groups, passing over
// the tables of a turn report that a battle does not use. Problems in the content are
// reported through the battle's messages and the reading goes on. -1 when the file
// cannot be opened or a read fails (what was read stays), otherwise 0.
int ReadBattleFile(CBattle& battle, const std::string& path);
