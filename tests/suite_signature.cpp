// Prints the signature of the fixed battle suite, so that builds for other platforms
// can be compared with the native one.

#include <cinttypes>
#include <cstdio>

#include "battle/battle.h"
#include "tests/battle_suite.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: suite-signature EXAMPLE_BATTLE_FILE\n");
        return 2;
    }
    const std::uint64_t signature = suite::SuiteSignature(argv[1], [](CBattle& battle) { battle.Fight(); });
    std::printf("%016" PRIx64 "\n", signature);
    return 0;
}
