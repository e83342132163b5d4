/*
 * Carries out one command of the list on a battle and turns its outcome into a CliEnd. RunCommand
 * picks the work by kind: the batch fights run on the calling thread with a progress display, and
 * reports, saves and exact odds leave through WriteOutput, which chooses between standard output
 * and a saved file. The battle and the draws carry over from call to call, so a report shows what
 * the commands before it left behind. File failures end in FileError, which prints one line and
 * yields Failed.
 */
#include "cli/commands.h"

#include <cerrno>
#include <cstring>

#include "analysis/exactodds.h"
#include "analysis/untilprecise.h"
#include "battle/battle.h"
#include "cli/exactstoptext.h"
#include "cli/progress.h"
#include "runs/batchrunner.h"
#include "textio/combatlog.h"
#include "textio/import.h"
#include "textio/report.h"
#include "textio/savefile.h"
#include "textio/writer.h"

namespace {

void FightBatch(CBattle& battle, int count, const std::optional<CSeededDraws>& draws)
{
    // Declared before the runner because the runner is given a pointer to its pace and the
    // callback a reference to it; both must stay valid until Run returns.
    CProgress progress(count);
    CBatchRunner(battle, count, draws, CBatchRunner::FightOn::CallingThread, &progress.Pace())
        .Run([&progress](int fought) { progress.Done(fought); });
}

// The exact odds, or a message why there are none.
CliEnd WriteExactOdds(const CBattle& battle, const std::string& path)
{
    // The same budget goes to the computation and to the message, so the limit named is the one
    // that applied.
    const CExactBudget budget;
    const CExactOdds odds = ComputeExactOdds(battle, budget);
    if (!odds.Complete()) {
        std::fprintf(stderr, "skirma-cli: --exact: no exact odds: %s; --fight gives them from battles\n",
                     ExactStopText(battle, odds.stop, budget).c_str());
        return CliEnd::NoExactOdds;
    }
    return WriteOutput(path, "cannot write the exact odds",
                       [&](std::FILE* out) { return WriteExactReport(battle, odds, out); });
}

} // namespace

CliEnd FileError(const std::string& path, const char* what, int error)
{
    if (error != 0)
        std::fprintf(stderr, "skirma-cli: %s: %s: %s\n", path.c_str(), what, std::strerror(error));
    else
        std::fprintf(stderr, "skirma-cli: %s: %s\n", path.c_str(), what);
    return CliEnd::Failed;
}

CliEnd FileError(const CFailure& failure, const char* what)
{
    return FileError(failure.what, what, failure.error);
}

CliEnd WriteOutput(const std::string& path, const char* what, const std::function<bool(std::FILE*)>& write)
{
    if (path == "-") {
        // The write callback returns only a bool, so the reason is taken from errno. Without the
        // reset, a value left by an earlier call could be named as the cause; 0 makes FileError
        // leave the reason out.
        errno = 0;
        return write(stdout) ? CliEnd::Done : FileError("standard output", what, errno);
    }
    const COutcome<void> saved = SaveFile(path, write);
    return saved ? CliEnd::Done : FileError(saved.Failure(), what);
}

CliEnd RunCommand(CBattle& battle, const CCliCommand& command, std::optional<CSeededDraws>& draws,
                  CMessageSink& messages)
{
    switch (command.kind) {
    case CCliCommand::Fight:
        FightBatch(battle, command.count, draws);
        return CliEnd::Done;
    // The draws must hold a value here, as they are dereferenced untested; parsing --battles makes
    // the run seeded. After a clear, a share from 1000 sets firstBattle to 1000, and a share
    // following it finds battles counted and leaves the 1000.
    case CCliCommand::Battles:
        // The battles since Clear Statistics stay one range of the sequence: the command
        // line has checked that a share follows them unless it is the first.
        if (battle.Statistics().battleCount == 0)
            draws->firstBattle = command.firstBattle;
        FightBatch(battle, command.count, draws);
        return CliEnd::Done;
    case CCliCommand::Until: {
        CProgress progress(command.count);
        // The width comes in percentage points and is passed as a fraction: 0.5 becomes 0.005. The
        // count is the most battles to fight.
        CUntilPreciseRunner(battle, command.width / 100, command.count, draws,
                            CBatchRunner::FightOn::CallingThread, &progress.Pace())
            .Run([&progress](int fought) { progress.Done(fought); });
        return CliEnd::Done;
    }
    case CCliCommand::Detailed: {
        // A seeded fight takes its number from the current firstBattle, which an earlier Battles
        // or Clear may have moved.
        const CLoggedFight fought =
            draws.has_value() ? FightSeeded(battle, draws->seed, draws->firstBattle, true, command.path)
                              : Fight(battle, true, command.path);
        if (fought.result != FightResult::Fought)
            return FileError(fought.failure, "cannot write the combat log");
        return CliEnd::Done;
    }
    case CCliCommand::Clear:
        battle.ClearStatistics();
        // Without this, battles fought after a share from 1000 and a clear would still be drawn
        // from 1000 on.
        if (draws)
            draws->firstBattle = 0;
        return CliEnd::Done;
    case CCliCommand::Save:
        return WriteOutput(command.path, "cannot write the battle file",
                           [&battle](std::FILE* out) { return WriteBattle(battle, out); });
    case CCliCommand::Report:
        return WriteOutput(command.path, "cannot write the report",
                           [&](std::FILE* out) { return WriteReport(battle, draws, out); });
    case CCliCommand::ReportCsv:
        return WriteOutput(command.path, "cannot write the CSV report",
                           [&battle](std::FILE* out) { return WriteReportCsv(battle, out); });
    case CCliCommand::Exact:
        return WriteExactOdds(battle, command.path);
    case CCliCommand::Import:
        if (const COutcome<void> imported = ImportShipData(battle, command.path, messages); !imported)
            return FileError(imported.Failure(), "cannot read the ship data");
        return CliEnd::Done;
    }
    return CliEnd::Done;
}
