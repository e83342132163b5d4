/*
 * Passes each libFuzzer input to CheckCommandLine with the process's scratch folder.
 */
#include "fuzz/command_line_check.h"
#include "fuzz/scratchfolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckCommandLine(data, size, ScratchFolder());
    return 0;
}
