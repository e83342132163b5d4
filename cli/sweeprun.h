#pragma once

#include <optional>
#include <vector>

#include "cli/commandline.h"
#include "cli/commands.h"

class CBattle;
class CMessageSink;
struct CSweep;

// The race and group that the option names: the group by its number from 1, or by a
// design that only one of the race's groups has. None, or what is wrong.
std::optional<std::string> FindSweepGroup(const CBattle& battle, const CSweepOption& option, CSweep& sweep);

// Runs the commands once for each value of the sweep, each time on a fresh copy of the
// battle, which stays as it is; every --report and --report-csv takes the figures of
// each value at its place in the list and writes them all after the last value.
// Refused when the sweep names no group of the battle, before anything is fought. The
// commands report to messages.
CliEnd RunSweep(const CBattle& battle, const CSweepOption& option, const std::vector<CCliCommand>& commands,
                const std::optional<CSeededDraws>& draws, CMessageSink& messages);
