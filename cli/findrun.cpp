/*
 * Turns the find option and the command list into settings for one goal search, runs it, and hands
 * out the result. Both the target and the goal are looked up in the battle before the search
 * starts, so a wrong name is refused with nothing fought or written. The commands are not run one
 * by one: Fight supplies only the cap, and the reports are written from the finished search.
 */
#include "cli/findrun.h"

#include <cstdio>
#include <optional>
#include <string>

#include "analysis/goalsearch.h"
#include "battle/battle.h"
#include "cli/commands.h"
#include "cli/progress.h"
#include "cli/sweeprun.h"
#include "textio/goaltext.h"
#include "textio/report.h"

namespace {

// The goal's race and, for keeps, its group, found in the battle. None, or what is wrong.
std::optional<std::string> FindGoal(const CBattle& battle, const CFindOption& option, CGoal& goal)
{
    // Carries just the goal's two names into FindSweepGroup, so that a goal's group is looked up
    // by the same code as the target's.
    CSweepOption named;
    named.race = option.goalRace;
    named.group = option.goalGroup;
    CSweep found;
    if (option.goal.kind == GoalKind::Keeps) {
        if (std::optional<std::string> error = FindSweepGroup(battle, named, found))
            return error;
    } else if (const std::optional<int> race = battle.FindRace(option.goalRace)) {
        found.race = *race;
    } else {
        return "the battle has no race '" + option.goalRace + "'";
    }
    // Reached only when the lookup succeeded, so a failure leaves the caller's goal unchanged. For
    // kinds other than Keeps only the race was looked up, and the group is the one a fresh CSweep
    // holds.
    goal.race = found.race;
    goal.group = found.group;
    return std::nullopt;
}

} // namespace

CliEnd RunFind(const CBattle& battle, const CFindOption& option, const std::vector<CCliCommand>& commands,
               const std::optional<CSeededDraws>& draws)
{
    CGoalSearchSettings settings;
    settings.target.field = option.target.field;
    settings.from = option.from;
    settings.to = option.to;
    settings.step = option.step;
    // Without draws from the command line the default ones are used, so the search is seeded
    // either way.
    settings.draws = draws.value_or(CSeededDraws{});
    // With several Fight commands the last count wins; with none, the cap the settings start with
    // stays.
    for (const CCliCommand& command : commands)
        if (command.kind == CCliCommand::Fight)
            settings.cap = command.count;
    CGoal goal = option.goal;
    std::optional<std::string> error = FindSweepGroup(battle, option.target, settings.target);
    if (!error)
        error = FindGoal(battle, option, goal);
    if (error) {
        std::fprintf(stderr, "skirma-cli: --find: %s\n", error->c_str());
        return CliEnd::Refused;
    }
    CGoalSearch search(battle, goal, settings);
    search.Run();
    // The answer goes to standard output unless a report does.
    bool reportedThere = false;
    // All commands are looked at before anything is printed, since a report to "-" may stand last
    // and the answer line would otherwise land in front of it on the same stream.
    for (const CCliCommand& command : commands)
        reportedThere = reportedThere || (command.kind != CCliCommand::Fight && command.path == "-");
    if (!reportedThere)
        std::printf("%s\n", GoalAnswerText(battle, search).c_str());
    for (const CCliCommand& command : commands) {
        // A Fight command matches neither branch and passes as Done. The first report that fails
        // ends the loop, and those after it are not written.
        CliEnd end = CliEnd::Done;
        if (command.kind == CCliCommand::Report)
            end = WriteOutput(command.path, "cannot write the report",
                              [&](std::FILE* out) { return WriteGoalReport(battle, search, out); });
        else if (command.kind == CCliCommand::ReportCsv)
            end = WriteOutput(command.path, "cannot write the CSV report", [&](std::FILE* out) {
                return WriteGoalReportCsv(search.Settings().target.field, search.Values(), out);
            });
        if (end != CliEnd::Done)
            return end;
    }
    return CliEnd::Done;
}
