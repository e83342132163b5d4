#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/version.h"
#include "battle/battle.h"
#include "cli/climessages.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/findrun.h"
#include "cli/mergerun.h"
#include "cli/sweeprun.h"
#include "random/battlerandom.h"
#include "textio/reader.h"

namespace {

// The exit status of a run that ended so, as the manual page lists them.
int ExitStatus(CliEnd end)
{
    switch (end) {
    case CliEnd::Done:
        return 0;
    case CliEnd::Failed:
        return 1;
    case CliEnd::Refused:
        return 2;
    case CliEnd::NoExactOdds:
        return 3;
    }
    return 1;
}

CliEnd Run(const CCommandLine& line)
{
    CCliMessageSink sink(line.battleFile);
    // One classic stream for the whole run, through every command and every sweep value.
    CBattleRandom random;
    CBattle battle(random);
    battle.Clear();
    // A file that holds no battle has been reported as a warning; the commands still run.
    if (const COutcome<ReadResult> read = ReadBattleFile(battle, line.battleFile, sink); !read)
        return FileError(read.Failure(), "cannot read the battle file");
    if (line.find) {
        if (const CliEnd end = RunFind(battle, *line.find, line.commands, line.draws); end != CliEnd::Done)
            return end;
    } else if (line.sweep) {
        // A sweep is always seeded, so that the figures of a value depend neither on the
        // values before it nor on the order of the run: the same seed, 1 unless given.
        const CSeededDraws draws = line.draws.value_or(CSeededDraws{});
        if (const CliEnd end = RunSweep(battle, *line.sweep, line.commands, draws, sink); end != CliEnd::Done)
            return end;
    } else {
        std::optional<CSeededDraws> draws = line.draws;
        for (const CCliCommand& command : line.commands)
            if (const CliEnd end = RunCommand(battle, command, draws, sink); end != CliEnd::Done)
                return end;
    }
    errno = 0;
    if (std::fflush(stdout) != 0)
        return FileError("standard output", "cannot write", errno);
    return CliEnd::Done;
}

} // namespace

int main(int argc, char** argv)
{
    // A pipe or FIFO whose reader has gone makes the write fail with its reason (EPIPE),
    // reported as any failed write, instead of ending the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const CCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (line.help) {
            std::fputs(kUsage, stdout);
            return ExitStatus(CliEnd::Done);
        }
        if (line.version) {
            std::printf("skirma-cli %s\n", kSkirmaVersion);
            return ExitStatus(CliEnd::Done);
        }
        if (line.error) {
            std::fprintf(stderr, "skirma-cli: %s\n%s", line.error->c_str(), kUsage);
            return ExitStatus(CliEnd::Refused);
        }
        try {
            return ExitStatus(line.merge ? RunMerge(*line.merge) : Run(line));
        } catch (const std::bad_alloc&) {
            // As the checked allocations end: the report and status 1. What was written stays.
            return ExitStatus(
                FileError(line.merge ? line.merge->output : line.battleFile, "out of memory", ENOMEM));
        }
    } catch (const std::bad_alloc&) {
        return ExitStatus(FileError("the command line", "out of memory", ENOMEM));
    }
}
