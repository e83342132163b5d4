#pragma once

#include <string>

class CBattle;

// How a reading of a battle file ended.
enum class ReadResult {
    Read,
    // The file was read but holds no battle: no race, design or group was found in it
    // (a picture, say). It is reported through the battle's messages.
    NoBattle,
    // The file cannot be opened or read to its end, errno telling why; what was read stays.
    Unreadable,
};

// Reads a battle file into the battle: relations, designs and groups, passing over
// the tables of a turn report that a battle does not use. Problems in the content are
// reported through the battle's messages and the reading goes on; numbers that the
// writer could not write back are read as 0.
ReadResult ReadBattleFile(CBattle& battle, const std::string& path);
