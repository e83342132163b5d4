#pragma once

#include <optional>
#include <vector>

#include "cli/commandline.h"

class CBattle;

// Runs a goal search on the battle, which stays as it is: prints the answer on standard
// output, and writes every value tried to the reports of the commands. 0, or the exit
// status after the error has been shown: 2 when the search names no group of the battle.
int RunFind(const CBattle& battle, const CFindOption& option, const std::vector<CCliCommand>& commands,
            const std::optional<CSeededDraws>& draws);
