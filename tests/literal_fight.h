#pragma once

// The literal rules fought as textio's Fight fights the engine: with the detailed combat
// log written to a path when detailed is not 0.

#include <cstdio>
#include <string>

#include "battle/battle.h"
#include "rules/literalrules.h"
#include "textio/combatlog.h"

inline int LiteralFight(CBattle& battle, int detailed = 0, const std::string& logPath = "")
{
    if (detailed == 0) {
        rules::Fight(battle);
        return 0;
    }
    std::FILE* file = std::fopen(logPath.c_str(), "w");
    if (file == nullptr)
        return -1;
    CCombatLogText log(file);
    rules::Fight(battle, &log);
    std::fclose(file);
    return 0;
}
