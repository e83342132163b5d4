#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/climessages.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/sweeprun.h"
#include "model/battle.h"
#include "textio/reader.h"

int main(int argc, char** argv)
{
    const CCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "skirma-cli: %s\n%s", line.error.c_str(), kUsage);
        return 2;
    }

    CCliMessageSink sink(line.battleFile);
    CBattle battle;
    battle.messages = &sink;
    battle.Clear();
    errno = 0;
    // A file that holds no battle has been reported as a warning; the commands still run.
    if (ReadBattleFile(battle, line.battleFile) < 0)
        return FileError(line.battleFile, "cannot read the battle file", errno);
    if (line.sweep) {
        // A sweep is always seeded, so that the figures of a value depend neither on the
        // values before it nor on the order of the run: the same seed, 1 unless given.
        const CSeededDraws draws = line.draws.value_or(CSeededDraws{});
        if (const int status = RunSweep(battle, *line.sweep, line.commands, draws); status != 0)
            return status;
    } else {
        for (const CCliCommand& command : line.commands)
            if (const int status = RunCommand(battle, command, line.draws); status != 0)
                return status;
    }
    if (std::fflush(stdout) != 0)
        return FileError("standard output", "cannot write", errno);
    return 0;
}
