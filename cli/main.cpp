#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/climessages.h"
#include "cli/commandline.h"
#include "cli/progress.h"
#include "model/batchrunner.h"
#include "model/battle.h"
#include "textio/combatlog.h"
#include "textio/import.h"
#include "textio/reader.h"
#include "textio/writer.h"

namespace {

// A file that could not be opened, read or written: one line naming it.
int FileError(const std::string& path, const char* what, int error)
{
    if (error != 0)
        std::fprintf(stderr, "skirma-cli: %s: %s: %s\n", path.c_str(), what, std::strerror(error));
    else
        std::fprintf(stderr, "skirma-cli: %s: %s\n", path.c_str(), what);
    return 1;
}

void FightBatch(CBattle& battle, int count)
{
    CProgress progress(count);
    CBatchRunner(battle, count).Run([&progress](int fought) { progress.Done(fought); });
}

// 0 when the command was carried out, otherwise the exit status.
int Run(CBattle& battle, const CCliCommand& command)
{
    errno = 0;
    switch (command.kind) {
    case CCliCommand::Fight:
        FightBatch(battle, command.count);
        return 0;
    case CCliCommand::Detailed:
        if (Fight(battle, 1, command.path) != 0)
            return FileError(command.path, "cannot write the combat log", errno);
        return 0;
    case CCliCommand::Clear:
        battle.ClearStatistics();
        return 0;
    case CCliCommand::Save:
        if (command.path == "-") {
            if (!WriteBattle(battle, stdout))
                return FileError("standard output", "cannot write the battle file", errno);
        } else if (WriteBattleFile(battle, command.path) != 0) {
            return FileError(command.path, "cannot write the battle file", errno);
        }
        return 0;
    case CCliCommand::Import:
        if (ImportShipData(battle, command.path) != 0)
            return FileError(command.path, "cannot read the ship data", errno);
        return 0;
    }
    return 0;
}

} // namespace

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
    for (const CCliCommand& command : line.commands)
        if (const int status = Run(battle, command); status != 0)
            return status;
    if (std::fflush(stdout) != 0)
        return FileError("standard output", "cannot write", errno);
    return 0;
}
