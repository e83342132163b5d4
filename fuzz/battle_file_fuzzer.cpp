/*
 * Passes each libFuzzer input to CheckBattleFile with the process's scratch folder.
 */
#include "fuzz/battle_file_check.h"
#include "fuzz/scratchfolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckBattleFile(data, size, ScratchFolder());
    return 0;
}
