#pragma once

#include <optional>
#include <vector>

#include "cli/commandline.h"
#include "cli/commands.h"

class CBattle;

// Runs a goal search on the battle, which stays as it is: prints the answer on standard
// output, and writes every value tried to the reports of the commands. Refused when
// the search names no group of the battle.
CliEnd RunFind(const CBattle& battle, const CFindOption& option, const std::vector<CCliCommand>& commands,
               const std::optional<CSeededDraws>& draws);
