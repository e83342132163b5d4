#pragma once

// The bytes that a save writes for a battle, kept in memory, for comparing battles.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "textio/writer.h"

inline std::string BattleText(const CBattle& battle)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&bytes, &size);
    if (memory == nullptr)
        return {};
    WriteBattle(battle, memory);
    std::fclose(memory);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}
