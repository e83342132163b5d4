/*
 * Repeats a list of commands for each value of a sweep and gathers the results into reports that
 * span all the values. FindSweepGroup first turns the race and group of the option into indices.
 * RunSweep then goes through values and commands in two passes: the first runs the commands and
 * collects report points, the second writes them.
 */
#include "cli/sweeprun.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "battle/battle.h"
#include "cli/commands.h"
#include "textio/report.h"

std::optional<std::string> FindSweepGroup(const CBattle& battle, const CSweepOption& option, CSweep& sweep)
{
    const std::optional<int> raceIndex = battle.FindRace(option.race);
    if (!raceIndex)
        return "the battle has no race '" + option.race + "'";
    sweep.race = *raceIndex;
    const CRace& race = *battle.Races().races[sweep.race];
    const std::string& group = option.group;
    int number = 0;
    const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), number);
    // The whole text must be a number to count as one: of four groups, "3" gives index 2 and "5"
    // is refused, while "3a" is looked up as a design. So is a number too large for an int.
    if (error == std::errc() && end == group.data() + group.size()) {
        if (number < 1 || number > race.groupCount)
            return "race " + race.name + " has no group " + group + " (it has " +
                   std::to_string(race.groupCount) + ")";
        sweep.group = number - 1;
        return std::nullopt;
    }
    // All groups are counted instead of stopping at the first match, since a design shared by
    // several groups would leave the choice open.
    int found = 0;
    for (int g = 0; g < race.groupCount; ++g)
        if (race.groups[g]->typeName == group) {
            sweep.group = g;
            ++found;
        }
    if (found == 0)
        return "race " + race.name + " has no group of design '" + group + "'";
    if (found > 1)
        return "race " + race.name + " has " + std::to_string(found) + " groups of design " + group +
               "; name the group by its number";
    return std::nullopt;
}

namespace {

bool IsReport(const CCliCommand& command)
{
    return command.kind == CCliCommand::Report || command.kind == CCliCommand::ReportCsv;
}

} // namespace

CliEnd RunSweep(const CBattle& battle, const CSweepOption& option, const std::vector<CCliCommand>& commands,
                const std::optional<CSeededDraws>& draws, CMessageSink& messages)
{
    CSweep sweep;
    sweep.field = option.field;
    sweep.values = option.values;
    if (const std::optional<std::string> error = FindSweepGroup(battle, option, sweep)) {
        std::fprintf(stderr, "skirma-cli: --sweep: %s\n", error->c_str());
        return CliEnd::Refused;
    }
    // The points that each command of the list collects; only reports collect any.
    std::vector<std::vector<CSweepPoint>> points(commands.size());
    for (const double value : sweep.values) {
        CBattle copy(battle.Random());
        PrepareSweepValue(battle, sweep, value, copy);
        // Every value starts from the same state of the draws, so what one value's commands use up
        // does not shift the next one's.
        std::optional<CSeededDraws> copyDraws = draws;
        for (std::size_t c = 0; c < commands.size(); ++c) {
            // A report takes the state left by the commands before it in the list, so its place
            // matters. With three values and a report as the second command, points[1] ends with
            // three points in the order of the values and points[0] stays empty.
            if (IsReport(commands[c]))
                points[c].push_back(SweepPoint(copy, value));
            else if (const CliEnd end = RunCommand(copy, commands[c], copyDraws, messages); end != CliEnd::Done)
                return end;
        }
    }
    // Reached only when every command succeeded for every value; an earlier failure returns
    // without writing any sweep report.
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const CCliCommand& command = commands[c];
        const std::vector<CSweepPoint>& values = points[c];
        CliEnd end = CliEnd::Done;
        if (command.kind == CCliCommand::Report)
            end = WriteOutput(command.path, "cannot write the report",
                              [&](std::FILE* out) { return WriteSweepReport(battle, sweep, values, out); });
        else if (command.kind == CCliCommand::ReportCsv)
            end = WriteOutput(command.path, "cannot write the CSV report",
                              [&](std::FILE* out) { return WriteSweepReportCsv(sweep, values, out); });
        if (end != CliEnd::Done)
            return end;
    }
    return CliEnd::Done;
}
