#pragma once

#include <string>

class CBattle;

// What ReadBattleFile returns for a file that was read but holds no battle: no race,
// design or group was found in it (a picture, say). It is reported through the
// battle's messages.
inline constexpr int kNoBattle = 1;

// Reads a battle file into the battle: relations, designs and groups, passing over
// the tables of a turn report that a battle does not use. Problems in the content are
// reported through the battle's messages and the reading goes on; numbers that the
// writer could not write back are read as 0. 0 when read, kNoBattle, or -1 when the
// file cannot be opened or read to its end, with errno telling why (what was read
// stays).
int ReadBattleFile(CBattle& battle, const std::string& path);

// The same for text held in memory (tables copied from a turn report); the messages
// name it by name.
int ReadBattleText(CBattle& battle, const std::string& text, const std::string& name);
