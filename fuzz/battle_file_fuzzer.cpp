#include <cstdlib>
#include <string>

#include "battle_file_check.h"

namespace {

// A folder of its own for the files of this fuzzing process.
const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/skirma-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr)
            std::abort();
        return std::string(made);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckBattleFile(data, size, Folder());
    return 0;
}
